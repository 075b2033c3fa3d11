/*
 * Paints a laid-out chart in fixed layers, later ones covering earlier ones. One drawChart()
 * overload computes the geometry from the points and view, then hands it to the other, which can
 * also be called with a stored geometry. That one moves the painter's origin to the area and calls
 * one helper per layer. The helpers do no layout beyond centring text; they set the pens, brushes
 * and fonts they need, since each inherits what the last one left behind.
 */
#include "chartpainter.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;
using namespace ChartLook;

namespace {

const QString ChartTitle = u"Результат."_s;

// Width 1 in the painter's own units, so that a scaled printer page gets
// lines as thick as on screen.
QPen outlinePen(QRgb color = OutlineColor)
{
    QPen pen{QColor(color), 1};
    pen.setCosmetic(false);
    return pen;
}

// Centred as drawText() with Qt::AlignCenter places it.
void drawCentred(QPainter &painter, const QRect &box, const QStaticText &text)
{
    const QSizeF size = text.size();
    painter.drawStaticText(QPointF(box.left() + (box.width() - size.width()) / 2,
                                   box.top() + (box.height() - size.height()) / 2),
                           text);
}

void drawPanel(QPainter &painter, const ChartGeometry &g)
{
    const QRect &panel = g.panel;
    painter.fillRect(panel, QColor(PanelColor));
    // The last pixel inside the panel: a width of 817 from column 0 ends at column 816.
    const int right = panel.left() + panel.width() - 1;
    const int bottom = panel.top() + panel.height() - 1;
    // Raised: lit from the top left.
    painter.setPen(outlinePen(BevelLightColor));
    painter.drawLine(panel.left(), panel.top(), right, panel.top());
    painter.drawLine(panel.left(), panel.top(), panel.left(), bottom);
    // Drawn after the light lines, so the two corners they share, top right and bottom left, come
    // out dark.
    painter.setPen(outlinePen(BevelDarkColor));
    painter.drawLine(panel.left(), bottom, right, bottom);
    painter.drawLine(right, panel.top(), right, bottom);
}

void drawWalls(QPainter &painter, const ChartGeometry &g)
{
    painter.setPen(outlinePen());
    // The back wall is outline only; a filled one would paint over the mark lines already drawn.
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(g.box.backWall);
    painter.setBrush(QColor(LeftWallColor));
    painter.drawPolygon(g.box.leftWall);
    painter.setBrush(QColor(FloorColor));
    painter.drawPolygon(g.box.floor);
}

void drawBars(QPainter &painter, const ChartGeometry &g)
{
    painter.save();
    // Intersecting keeps the panel clip from drawChart() in force, and the restore below lifts
    // this clip again before the mark boxes are drawn.
    if (g.clipped) {
        QPainterPath clip;
        clip.addPolygon(QPolygonF(g.box.outline));
        clip.closeSubpath();
        painter.setClipPath(clip, Qt::IntersectClip);
    }
    painter.setPen(outlinePen());
    // Left to right: each bar's front hides the side of the one before.
    for (const ChartGeometry::Bar &bar : g.bars) {
        if (!bar.visible)
            continue;
        painter.setBrush(bar.frontColor);
        painter.drawRect(bar.front);
        painter.setBrush(bar.sideColor);
        painter.drawPolygon(bar.side);
        // For a zero score the front and side collapse to lines, but the top still shows as a flat
        // tile.
        painter.setBrush(bar.topColor);
        painter.drawPolygon(bar.top);
    }
    painter.restore();
}

void drawMarkLines(QPainter &painter, const ChartGeometry &g)
{
    painter.setPen(outlinePen(MarkLineColor));
    for (const ChartGeometry::Mark &mark : g.marks) {
        if (mark.visible)
            painter.drawLine(mark.line);
    }
}

void drawMarkBoxes(QPainter &painter, const ChartGeometry &g)
{
    painter.setFont(chartTextFont());
    for (const ChartGeometry::Mark &mark : g.marks) {
        if (!mark.visible)
            continue;
        painter.setPen(outlinePen());
        painter.setBrush(QColor(MarkBoxColor));
        painter.drawRect(mark.box);
        painter.setPen(outlinePen(MarkTextColor));
        // The outline takes the left column and the one at left + width, so the inside starts one
        // pixel in: a box 30 wide at 100 has 101 to 129 free.
        drawCentred(painter, mark.box.adjusted(1, 1, 0, 0), mark.shaped);
    }
}

void drawTitle(QPainter &painter, const ChartGeometry &g)
{
    painter.setFont(chartTitleFont());
    painter.setPen(outlinePen(TitleColor));
    painter.drawText(g.title, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, ChartTitle);
}

void drawLegend(QPainter &painter, const ChartGeometry &g)
{
    if (!g.legend)
        return;
    const ChartGeometry::Legend &legend = *g.legend;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(LegendShadowColor));
    // Without a pen the fill stops one pixel short of what an outlined rectangle covers; the extra
    // pixel makes the shadow as large as the frame.
    painter.drawRect(legend.shadow.adjusted(0, 0, 1, 1));
    painter.setPen(outlinePen());
    painter.setBrush(QColor(LegendColor));
    painter.drawRect(legend.frame);
    painter.setFont(chartTextFont());
    for (const ChartGeometry::LegendRow &row : legend.rows) {
        painter.setPen(outlinePen());
        painter.setBrush(row.color);
        painter.drawRect(row.square);
        painter.setPen(outlinePen(LegendTextColor));
        // Only the height is centred, so captions line up on the left. In squeezed rows the offset
        // turns negative: text 14 high in a row of 10 starts 2 pixels above it.
        const QSizeF size = row.shaped.size();
        painter.drawStaticText(
            QPointF(row.text.left(), row.text.top() + (row.text.height() - size.height()) / 2),
            row.shaped);
    }
}

} // namespace

void drawChart(QPainter &painter, const QRect &area, const QList<BarPoint> &points,
               const ChartView &view)
{
    // Only the area's size goes into the layout; its position is applied by the translation in the
    // other overload.
    drawChart(painter, area, computeChartGeometry(area.size(), points, view));
}

void drawChart(QPainter &painter, const QRect &area, const ChartGeometry &g)
{
    painter.save();
    painter.translate(area.topLeft());
    // The panel starts at (0, 0), so this must follow the translation. Intersecting respects a
    // clip the caller has set.
    painter.setClipRect(g.panel, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    drawPanel(painter, g);
    // The white mark lines go first: where they cross a bar, the bar covers
    // them, as it would in depth.
    drawMarkLines(painter, g);
    drawWalls(painter, g);
    drawBars(painter, g);
    drawMarkBoxes(painter, g);
    drawTitle(painter, g);
    drawLegend(painter, g);

    painter.restore();
}
