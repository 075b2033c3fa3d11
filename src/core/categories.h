#pragma once

#include "questionnaire.h"

#include <QStringView>

#include <cstdint>

struct Category
{
    QStringView label; // the bar's label in the chart
    std::uint32_t color; // 0xRRGGBB
    QStringView line; // the line that explains it in the results list
};

// Throws std::out_of_range unless k is a category number (1..20). A number
// out of range is a fault of the program; it must not read past the tables in
// the shipped build either.
void checkCategoryNumber(int k);

// Category k (1..20); any other k throws std::out_of_range.
const Category &categoryByNumber(int k);

// Category (1..20) that item n (1..100) belongs to.
constexpr int itemCategory(int item)
{
    return (item - 1) % CategoryCount + 1;
}

// +1 for an item that counts for its category, -1 for one against it.
constexpr int itemSign(int item)
{
    return ((item - 1) / CategoryCount) % 2 == 0 ? 1 : -1;
}

// Score of category k (1..20) from the ratings in answers, -20..30 for
// ratings of 0..10; any other k throws std::out_of_range.
int CategoryScore(const AnswerTable &answers, int k);
