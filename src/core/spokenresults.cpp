/*
 * Turns category scores into one line of Russian text, place by place. rankedScoresText() walks
 * the ranking and the shared places by the same row index, takes names from spokenCategoryName()
 * and joins them in namesText(). The score follows, worded by pointsText() for a single holder or
 * by eachPointsText() for a tie.
 */
#include "spokenresults.h"

#include "categories.h"
#include "countednoun.h"
#include "sharedplace.h"

#include <QStringList>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// clang-format off
constexpr std::array<QStringView, CategoryCount> SpokenNames = {
    u"Странствия", u"Наука", u"Медицина", u"Торговля", u"Духовность",
    u"Инженеры", u"Героический труд", u"Артисты", u"Рабочие", u"Юристы, политологи",
    u"Тяжёлая промышленность", u"Экономика", u"Художественное творчество",
    u"Домашнее хозяйство", u"Авантюризм", u"Управление", u"Свободные профессии",
    u"Сельское хозяйство", u"Образование", u"Транспорт",
};
// clang-format on

QString withNoun(int number, QStringView one, QStringView few, QStringView many)
{
    return countedNoun(number, one, few, many);
}

// "A", "A и B", "A, B и C"; the rest, if any, counted after the names.
QString namesText(const QStringList &names, int rest)
{
    QStringList parts = names;
    if (rest > 0)
        parts.append(u"ещё "_s + withNoun(rest, u"направление", u"направления", u"направлений")
                     + u" с тем же баллом"_s);
    // A single part has to leave here: the join below would put " и " before it with nothing in
    // front.
    if (parts.size() == 1)
        return parts.first();
    const QString last = parts.takeLast();
    return parts.join(u", "_s) + u" и "_s + last;
}

} // namespace

QString pointsText(int score)
{
    return withNoun(score, u"балл", u"балла", u"баллов");
}

QString eachPointsText(int score)
{
    return u"по "_s + withNoun(score, u"баллу", u"балла", u"баллов");
}

QStringView spokenCategoryName(int k)
{
    checkCategoryNumber(k);
    // Categories count from 1, the array from 0: category 20 reads SpokenNames[19].
    return SpokenNames[k - 1];
}

QString rankedScoresText(const CategoryScores &scores, int rows, int names)
{
    const QList<int> ranking = rankedCategories(scores);
    const QList<SharedPlace> places = sharedPlaces(scores);
    QStringList said;
    int named = 0;
    // The limit is tested only between places: with rows = 1 and a tie on 1–2, the inner loop
    // still takes row to 2.
    for (qsizetype row = 0; row < ranking.size() && row < rows;) {
        const SharedPlace place = places[row];
        const int score = scores.score(ranking[row]);
        QStringList placeNames;
        for (; row < place.last; ++row) {
            // The first name passes even when the allowance is used up, so namesText() gets at
            // least one; named runs on across places.
            if (placeNames.isEmpty() || named < names) {
                placeNames.append(spokenCategoryName(ranking[row]).toString());
                ++named;
            }
        }
        // Both ends count: place 1–20 with three names leaves 20 - 1 + 1 - 3 = 17.
        const int rest = place.last - place.first + 1 - int(placeNames.size());
        said.append(u"%1 место: %2 — %3"_s.arg(place.text(), namesText(placeNames, rest),
                                               place.isShared() ? eachPointsText(score)
                                                                : pointsText(score)));
    }
    return said.join(u"; "_s);
}
