#pragma once

#include "barseries.h"
#include "categoryscores.h"

#include <QList>

// The chart's bars for the scores: one per category in category order, at
// X = 1..20, with the category's score, label and colour.
QList<BarPoint> categoryPoints(const CategoryScores &scores);
