#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

struct BarPoint
{
    double x = 0;
    double y = 0;
    QString label;
    QColor colour;

    friend bool operator==(const BarPoint &, const BarPoint &) = default;
};

// The bars of a chart, kept in ascending X.
class BarSeries : public QObject
{
    Q_OBJECT

public:
    explicit BarSeries(QObject *parent = nullptr);

    void AddXY(double x, double y, const QString &label, const QColor &colour);
    void Clear();

    const QList<BarPoint> &points() const { return m_points; }
    bool isEmpty() const { return m_points.isEmpty(); }

signals:
    void changed();
    // Every Clear(), even of an empty series: a chart resets its zoom on it.
    void cleared();

private:
    QList<BarPoint> m_points;
};
