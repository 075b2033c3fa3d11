#pragma once

#include "categoryscores.h"

#include <QDateTime>
#include <QList>

#include <algorithm>
#include <array>

// Scores of all kinds for the 20 categories: positive, negative, zero and
// both extremes.
inline const QList<int> VariedScores
    = {12, -3, 0, 25, 7, -14, 30, 5, 18, -20, 9, 2, 15, 0, -7, 22, 11, 4, 27, 1};

// Categories 1, 2, ... with these scores, and 0 for those beyond the list.
inline CategoryScores scoresOf(const QList<int> &list)
{
    if (list.size() > CategoryCount)
        qFatal("%d scores for %d categories", int(list.size()), CategoryCount);
    std::array<int, CategoryCount> scores{};
    std::copy(list.begin(), list.end(), scores.begin());
    return CategoryScores(scores);
}

// When a pass was completed, for the tests to which the time makes no
// difference.
inline const QDateTime SomeCompletionTime(QDate(2026, 12, 25), QTime(14, 5));
