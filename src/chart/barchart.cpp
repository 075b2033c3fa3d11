#include "barchart.h"

#include "chartpainter.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;
using namespace ChartLook;

BarChart::BarChart(QWidget *parent)
    : QWidget(parent)
{
    // Without bars there is nothing to read or look at closely.
    setFocusPolicy(Qt::NoFocus);
}

void BarChart::setPoints(const QList<BarPoint> &points)
{
    m_series.clear();
    for (const BarPoint &p : points)
        m_series.addXY(p.x, p.y, p.label, p.color);
    showNewPoints();
}

void BarChart::clear()
{
    m_series.clear();
    showNewPoints();
}

void BarChart::showNewPoints()
{
    // New points are shown whole, whatever view the old ones were seen in,
    // and a drag begun on the old ones has nothing left to act on.
    endDrag();
    m_view = {};
    invalidateGeometry();
    // With bars, it takes the focus from Tab and a click, so that a screen
    // reader says what it shows; keys do nothing on it.
    setFocusPolicy(m_series.isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
}

void BarChart::endDrag()
{
    if (m_drag == Drag::None)
        return;
    m_drag = Drag::None;
    update();
}

void BarChart::draw(QPainter &painter, const QRect &area) const
{
    if (area.size() == size())
        drawChart(painter, area, chartGeometry());
    else
        drawChart(painter, area, m_series.points(), m_view);
    if (m_drag != Drag::Zoom)
        return;
    painter.save();
    painter.translate(area.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(RubberBandColor), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    const QPoint corner(std::min(m_dragStart.x(), m_dragEnd.x()),
                        std::min(m_dragStart.y(), m_dragEnd.y()));
    const QPoint size = m_dragEnd - m_dragStart;
    painter.drawRect(QRect(corner, QSize(std::abs(size.x()), std::abs(size.y()))));
    painter.restore();
}

void BarChart::unzoom()
{
    if (!m_view.isAutomatic())
        setView({});
}

void BarChart::setView(const ChartView &view)
{
    m_view = view;
    invalidateGeometry();
}

void BarChart::invalidateGeometry()
{
    m_geometry.reset();
    update();
}

QSize BarChart::sizeHint() const
{
    return {WidgetWidth, WidgetHeight};
}

void BarChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    draw(painter, rect());
    if (!hasFocus())
        return;
    // Inside the bevel, dotted as a focus rectangle is; only on the screen.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(FocusInset, FocusInset, -FocusInset - 1, -FocusInset - 1));
}

const ChartGeometry &BarChart::chartGeometry() const
{
    if (!m_geometry)
        m_geometry = computeChartGeometry(size(), m_series.points(), m_view);
    return *m_geometry;
}

void BarChart::resizeEvent(QResizeEvent *)
{
    invalidateGeometry();
}

void BarChart::hideEvent(QHideEvent *)
{
    // The button's release goes elsewhere once the chart is gone: a drag
    // left open would come back with the window, from its old press point.
    endDrag();
}

void BarChart::mousePressEvent(QMouseEvent *event)
{
    // Without bars there are no ranges to zoom into or move.
    if (m_drag != Drag::None || m_series.isEmpty())
        return;
    m_dragStart = m_dragEnd = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        m_drag = Drag::Zoom;
    } else if (event->button() == Qt::RightButton) {
        m_drag = Drag::Pan;
        m_panStart = chartGeometry().mapping;
    }
}

void BarChart::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag == Drag::None)
        return;
    m_dragEnd = event->position().toPoint();
    // A right click that does not move leaves the chart unzoomed.
    if (m_drag == Drag::Pan && m_dragEnd != m_dragStart) {
        const ValueMapping &m = m_panStart;
        const double dx = m.pixelToX(m_dragStart.x()) - m.pixelToX(m_dragEnd.x());
        const double dy = m.pixelToY(m_dragStart.y()) - m.pixelToY(m_dragEnd.y());
        setView({ValueRange{m.x.min + dx, m.x.max + dx}, ValueRange{m.y.min + dy, m.y.max + dy}});
    }
    update();
}

void BarChart::mouseReleaseEvent(QMouseEvent *event)
{
    const bool ends = (m_drag == Drag::Zoom && event->button() == Qt::LeftButton)
        || (m_drag == Drag::Pan && event->button() == Qt::RightButton);
    if (!ends)
        return;
    if (m_drag == Drag::Zoom)
        finishZoomDrag(event->position().toPoint());
    else
        mouseMoveEvent(event);
    m_drag = Drag::None;
    update();
}

void BarChart::finishZoomDrag(const QPoint &end)
{
    const int dx = end.x() - m_dragStart.x();
    const int dy = end.y() - m_dragStart.y();
    if (std::abs(dx) <= DragThreshold || std::abs(dy) <= DragThreshold)
        return;
    if (dx < 0 || dy < 0) {
        unzoom();
        return;
    }
    const ChartGeometry::Box &box = chartGeometry().box;
    // The drawn box reaches a little beyond the plot area: a drag may start
    // on either.
    if (!box.plot.contains(m_dragStart) && !box.outline.containsPoint(m_dragStart, Qt::OddEvenFill))
        return;
    // Let go beyond the box, the drag ends at its edge: a zoom never shows
    // more than the box held.
    const ValueMapping m = chartGeometry().mapping;
    const double lastX = std::min(double(end.x()), m.xToPixel(m.x.max));
    const double lastY = std::min(double(end.y()), m.yToPixel(m.y.min));
    if (lastX <= m_dragStart.x() || lastY <= m_dragStart.y())
        return;
    setView({ValueRange{m.pixelToX(m_dragStart.x()), m.pixelToX(lastX)},
             ValueRange{m.pixelToY(lastY), m.pixelToY(m_dragStart.y())}});
}
