#include "barseries.h"

#include <algorithm>

BarSeries::BarSeries(QObject *parent)
    : QObject(parent)
{
}

void BarSeries::AddXY(double x, double y, const QString &label, const QColor &colour)
{
    const auto after
        = std::upper_bound(m_points.cbegin(), m_points.cend(), x,
                           [](double value, const BarPoint &p) { return value < p.x; });
    m_points.insert(after, BarPoint{x, y, label, colour});
    emit changed();
}

void BarSeries::Clear()
{
    const bool hadPoints = !m_points.isEmpty();
    m_points.clear();
    emit cleared();
    if (hadPoints)
        emit changed();
}
