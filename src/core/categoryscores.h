#pragma once

#include "questionnaire.h"

#include <QList>

#include <array>

// The scores of the 20 categories in one pass, by category number: what the
// results window, its chart and the printed page show. Scored once from the
// ratings when the pass is complete.
class CategoryScores
{
public:
    CategoryScores() = default; // every category at 0
    // The scores of categories 1, 2, ..., 20 in this order.
    explicit CategoryScores(const std::array<int, CategoryCount> &scores)
        : m_scores(scores)
    {
    }

    // Each category's CategoryScore() of these ratings.
    static CategoryScores fromAnswers(const AnswerTable &answers);

    // The score of category k (1..20); any other k throws std::out_of_range,
    // in every build.
    int score(int k) const;

    friend bool operator==(const CategoryScores &, const CategoryScores &) = default;

private:
    std::array<int, CategoryCount> m_scores{};
};

// Category numbers (1..20) from the highest score to the lowest; equal
// scores keep the category order.
QList<int> rankedCategories(const CategoryScores &scores);

// How many of the ranking's first places share one of the three best
// scores: three, or more where others have the third's score, so that equal
// scores never read as a preference.
int bestPlaceCount(const CategoryScores &scores);
