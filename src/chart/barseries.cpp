/*
 * Finds each new bar's place by binary search, so adding X 2 to 1, 2, 3 inserts before 3.
 */
#include "barseries.h"

#include <algorithm>

void BarSeries::addXY(double x, double y, const QString &label, const QColor &color)
{
    const auto after
        = std::upper_bound(m_points.cbegin(), m_points.cend(), x,
                           [](double value, const BarPoint &p) { return value < p.x; });
    m_points.insert(after, BarPoint{x, y, label, color});
}
