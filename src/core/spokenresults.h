#pragma once

#include "categoryscores.h"

#include <QString>
#include <QStringView>

// The results as a screen reader says them: the categories from the highest
// score to the lowest, in words rather than in the chart's abbreviations.

// A score with its noun in the right form: "1 балл", "3 балла", "15 баллов".
QString pointsText(int score);

// Category k (1..20) as it is said: its chart label without the number and
// the abbreviations ("Тяжелая промышленность" for "(11) Тяжелая пром-ть").
QStringView spokenCategoryName(int k);

// The first `places` categories of the ranking, numbered by place:
// "1. Медицина — 15 баллов; 2. Наука — 12 баллов".
QString rankedScoresText(const CategoryScores &scores, int places = CategoryCount);
