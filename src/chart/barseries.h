#pragma once

#include <QColor>
#include <QList>
#include <QString>

struct BarPoint
{
    double x = 0;
    double y = 0;
    QString label;
    QColor color;

    friend bool operator==(const BarPoint &, const BarPoint &) = default;
};

// The bars of a chart, kept in ascending X whatever order they are added in;
// points of equal X keep the order they came in.
class BarSeries
{
public:
    void addXY(double x, double y, const QString &label, const QColor &color);
    void clear() { m_points.clear(); }

    const QList<BarPoint> &points() const { return m_points; }
    bool isEmpty() const { return m_points.isEmpty(); }

    friend bool operator==(const BarSeries &, const BarSeries &) = default;

private:
    QList<BarPoint> m_points;
};
