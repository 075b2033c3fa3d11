#pragma once

#include "questionnaire.h"

#include <QStringView>

#include <array>
#include <cstdint>

struct Category
{
    QStringView label; // the bar's label in the chart
    std::uint32_t colour; // 0xRRGGBB
    QStringView line; // the line that explains it in the results list
};

// Category k (1..20) is Categories[k - 1].
extern const std::array<Category, CategoryCount> Categories;

// Category (1..20) that item n (1..100) belongs to.
constexpr int ItemCategory(int item)
{
    return (item - 1) % CategoryCount + 1;
}

// +1 for an item that counts for its category, -1 for one against it.
constexpr int ItemSign(int item)
{
    return ((item - 1) / CategoryCount) % 2 == 0 ? 1 : -1;
}

// Score of category k (1..20) from the ratings in answers, -20..30 for
// ratings of 0..10.
int CategoryScore(const AnswerTable &answers, int k);
