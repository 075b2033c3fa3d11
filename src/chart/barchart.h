#pragma once

#include "barseries.h"
#include "chartgeometry.h"

#include <QPoint>
#include <QWidget>
#include <optional>

// The results chart: one bar series drawn as a 3D bar chart with value marks
// and a legend. A left drag down and to the right zooms into the dragged
// rectangle, a left drag the other way undoes it, a right drag pans.
class BarChart : public QWidget
{
    Q_OBJECT

public:
    explicit BarChart(QWidget *parent = nullptr);

    const BarSeries &Series1() const { return m_series; }
    // Shows these bars, whole: any zoom or pan of the old ones is undone.
    void setPoints(const QList<BarPoint> &points);
    void clear();

    void draw(QPainter &painter, const QRect &area) const;

    void unzoom();
    bool isZoomed() const { return !m_view.isAutomatic(); }
    const ChartView &view() const { return m_view; }
    // What the widget shows at its current size; mouse handling maps through it.
    const ChartGeometry &chartGeometry() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    enum class Drag {
        None,
        Zoom,
        Pan,
    };

    void showNewPoints();
    void endDrag();
    void finishZoomDrag(const QPoint &end);
    void setView(const ChartView &view);
    void invalidateGeometry();

    BarSeries m_series;
    ChartView m_view;
    // Laid out once for every change, not for every paint.
    mutable std::optional<ChartGeometry> m_geometry;

    Drag m_drag = Drag::None;
    QPoint m_dragStart;
    QPoint m_dragEnd;
    // The mapping when the pan began: the drag moves the ranges it showed.
    ValueMapping m_panStart;
};
