/*
 * Turns category scores into chart bars; counting up from 1 gives the ascending X order that
 * computeChartGeometry() asserts.
 */
#include "categorypoints.h"

#include "categories.h"

QList<BarPoint> categoryPoints(const CategoryScores &scores)
{
    QList<BarPoint> points;
    points.reserve(CategoryCount);
    for (int k = 1; k <= CategoryCount; ++k) {
        const Category &category = categoryByNumber(k);
        points.append({double(k), double(scores.score(k)), category.label.toString(),
                       QColor::fromRgb(category.color)});
    }
    return points;
}
