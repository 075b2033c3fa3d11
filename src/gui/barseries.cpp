/*
 * Inserts each bar behind those with a smaller or equal X, so equal ones keep their order of
 * arrival.
 */
#include "barseries.h"

#include <algorithm>

void BarSeries::AddXY(double x, double y, const QString &label, const QColor &colour)
{
    const auto after
        = std::upper_bound(m_points.cbegin(), m_points.cend(), x,
                           [](double value, const BarPoint &p) { return value < p.x; });
    m_points.insert(after, BarPoint{x, y, label, colour});
}
