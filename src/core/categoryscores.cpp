/*
 * Scores an answer table category by category and ranks the result. The ranking and the count of
 * best places both read through score(), which checks the number.
 */
#include "categoryscores.h"

#include "categories.h"

#include <algorithm>

CategoryScores CategoryScores::fromAnswers(const AnswerTable &answers)
{
    CategoryScores scores;
    for (int k = 1; k <= CategoryCount; ++k)
        scores.m_scores[k - 1] = CategoryScore(answers, k);
    return scores;
}

int CategoryScores::score(int k) const
{
    checkCategoryNumber(k);
    return m_scores[k - 1];
}

QList<int> rankedCategories(const CategoryScores &scores)
{
    QList<int> ranking;
    for (int k = 1; k <= CategoryCount; ++k)
        ranking.append(k);
    std::stable_sort(ranking.begin(), ranking.end(),
                     [&scores](int a, int b) { return scores.score(a) > scores.score(b); });
    return ranking;
}

int bestPlaceCount(const CategoryScores &scores)
{
    constexpr int BestRanks = 3;
    const QList<int> ranking = rankedCategories(scores);
    // With ranked scores 9, 7, 5, 5, 4 the third is 5, so the count goes from 3 to 4 and stops.
    const int third = scores.score(ranking[BestRanks - 1]);
    int count = BestRanks;
    while (count < ranking.size() && scores.score(ranking[count]) == third)
        ++count;
    return count;
}
