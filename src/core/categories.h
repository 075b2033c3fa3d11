#pragma once

#include "questionnaire.h"

#include <QList>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <cstdint>

struct Category
{
    QStringView label; // the bar's label in the chart
    std::uint32_t colour; // 0xRRGGBB
    QStringView line; // the line that explains it in the results list
};

// The categories in the order of their numbers; reach one by its number
// through CategoryByNumber().
extern const std::array<Category, CategoryCount> Categories;

// Category k (1..20).
inline const Category &CategoryByNumber(int k)
{
    Q_ASSERT(k >= 1 && k <= CategoryCount);
    return Categories[k - 1];
}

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

// Category numbers (1..20) from the highest score to the lowest; equal
// scores keep the category order.
QList<int> rankedCategories(const AnswerTable &answers);
