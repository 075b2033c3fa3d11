/*
 * Splits a ranking into runs of equal scores and gives every score in a run the same range of
 * places; the overload for categories only lists their scores in ranked order first.
 */
#include "sharedplace.h"

#include <QtGlobal>

using namespace Qt::StringLiterals;

QString SharedPlace::text() const
{
    if (!isShared())
        return QString::number(first);
    return u"%1–%2"_s.arg(first).arg(last);
}

QList<SharedPlace> sharedPlaces(const QList<int> &rankedScores)
{
    QList<SharedPlace> places;
    places.reserve(rankedScores.size());
    qsizetype start = 0;
    while (start < rankedScores.size()) {
        qsizetype end = start + 1;
        while (end < rankedScores.size() && rankedScores[end] == rankedScores[start])
            ++end;
        // Equal scores must be neighbours, which the falling order ensures; apart, they would get
        // different places.
        Q_ASSERT(end == rankedScores.size() || rankedScores[end] < rankedScores[start]);
        // Indices count from 0 and end is one past the run, so start 0 and end 2 give places 1–2.
        const SharedPlace place{int(start) + 1, int(end)};
        for (qsizetype i = start; i < end; ++i)
            places.append(place);
        start = end;
    }
    return places;
}

QList<SharedPlace> sharedPlaces(const CategoryScores &scores)
{
    QList<int> ranked;
    for (const int k : rankedCategories(scores))
        ranked.append(scores.score(k));
    return sharedPlaces(ranked);
}
