/*
 * Puts the ranked scores into Russian words: rankedScoresText() takes the order from
 * rankedCategories() and joins place, spoken name and points into one line.
 */
#include "spokenresults.h"

#include "categories.h"

#include <QStringList>

#include <array>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// clang-format off
constexpr std::array<QStringView, CategoryCount> SpokenNames = {
    u"Странствия", u"Наука", u"Медицина", u"Торговля", u"Духовность",
    u"Инженеры", u"Героический труд", u"Артисты", u"Рабочие", u"Юристы, политологи",
    u"Тяжелая промышленность", u"Экономика", u"Художественное творчество",
    u"Домашнее хозяйство", u"Авантюризм", u"Управление", u"Свободные профессии",
    u"Сельское хозяйство", u"Образование", u"Транспорт",
};
// clang-format on

} // namespace

QString pointsText(int score)
{
    // The last two digits choose the noun: 21 takes the form of 1, while 11 to 14 keep the
    // default. The absolute value gives -3 the noun of 3.
    const int n = std::abs(score) % 100;
    QStringView noun = u"баллов";
    if (n % 10 == 1 && n != 11)
        noun = u"балл";
    else if (n % 10 >= 2 && n % 10 <= 4 && (n < 12 || n > 14))
        noun = u"балла";
    return u"%1 %2"_s.arg(score).arg(noun);
}

QStringView spokenCategoryName(int k)
{
    checkCategoryNumber(k);
    return SpokenNames[k - 1];
}

QString rankedScoresText(const CategoryScores &scores, int places)
{
    const QList<int> ranking = rankedCategories(scores);
    QStringList rows;
    // A places beyond the ranking gives all rows, zero or less an empty text.
    for (qsizetype place = 0; place < ranking.size() && place < places; ++place) {
        const int k = ranking[place];
        rows.append(u"%1. %2 — %3"_s.arg(place + 1).arg(spokenCategoryName(k),
                                                        pointsText(scores.score(k))));
    }
    return rows.join(u"; "_s);
}
