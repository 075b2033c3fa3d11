#pragma once

#include "barseries.h"
#include "questionnaire.h"

#include <QList>

// The chart's bars for the ratings: one per category in category order, at
// X = 1..20, with the category's score, label and colour.
QList<BarPoint> categoryPoints(const AnswerTable &answers);
