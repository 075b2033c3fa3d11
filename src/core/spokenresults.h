#pragma once

#include "categoryscores.h"

#include <QString>
#include <QStringView>

// The results as a screen reader says them: the categories from the highest
// score to the lowest, place by place, equal scores sharing their place, in
// words rather than in the chart's abbreviations.

// A score with its noun in the right form: "1 балл", "3 балла", "15 баллов".
QString pointsText(int score);
// The score each of several categories has: "по 1 баллу", "по 3 балла",
// "по 28 баллов".
QString eachPointsText(int score);

// Category k (1..20) as it is said: its chart label without the number and
// the abbreviations ("Тяжёлая промышленность", with its "ё", for "(11) Тяжелая
// пром-ть").
QStringView spokenCategoryName(int k);

// The places that the first `rows` categories of the ranking hold, each
// place once with its categories: "1–2 место: Духовность и Художественное
// творчество — по 28 баллов; 3 место: Наука — 25 баллов". A place shared
// beyond `rows` is said whole. At most `names` categories are named (one at
// least for each place); the rest of a place are counted: "Странствия,
// Наука, Медицина и ещё 17 направлений с тем же баллом — по 5 баллов".
QString rankedScoresText(const CategoryScores &scores, int rows = CategoryCount,
                         int names = CategoryCount);
