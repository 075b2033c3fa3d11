#pragma once

#include "categoryscores.h"

#include <QList>
#include <QString>

// A place in a ranking: places first..last, shared by as many equal scores,
// or one place (first == last) held alone.
struct SharedPlace
{
    int first = 0;
    int last = 0;

    bool isShared() const { return last > first; }
    // "3" for a place held alone, "1–2" (an en dash) for a shared one.
    QString text() const;

    friend bool operator==(const SharedPlace &, const SharedPlace &) = default;
};

// The place of each score of a ranking, the scores given from the highest to
// the lowest: equal scores share the places they fill together, and the
// next score takes the place after them. 28, 28, 25 give 1–2, 1–2, 3.
QList<SharedPlace> sharedPlaces(const QList<int> &rankedScores);

// The places of the categories in the order of rankedCategories(scores).
QList<SharedPlace> sharedPlaces(const CategoryScores &scores);
