#include "chartgeometry.h"

#include "layoutfonts.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

using namespace ChartLook;

namespace {

// Zoomed far enough, value positions leave the int range; nothing drawn
// needs more than this.
constexpr double PixelLimit = 1e6;

int toPixel(double v)
{
    return qRound(std::clamp(v, -PixelLimit, PixelLimit));
}

QColor darker(const QColor &color, int by)
{
    return QColor(std::max(color.red() - by, 0), std::max(color.green() - by, 0),
                  std::max(color.blue() - by, 0));
}

int percentOf(int length, double percent)
{
    return qRound(length * percent / 100);
}

// A zero or negative span would make the value mapping divide by zero.
ValueRange usable(ValueRange range)
{
    if (!(range.span() > 0))
        range.max = range.min + 1;
    return range;
}

// The bar width rule: 70 % of the slot, made even so that the bar centres
// on a whole pixel.
int barWidthForSlot(int slot)
{
    int width = qRound(slot * BarWidthPercent / 100);
    if (width % 2 != 0)
        ++width;
    return width;
}

// Whole slots of the plot width; one slot more than bars leaves room for
// the margins at both ends (20 categories: 21 slots).
int automaticSlot(int plotWidth, qsizetype count)
{
    return plotWidth / static_cast<int>(count + 1);
}

QStaticText shapedText(const QString &text)
{
    QStaticText shaped(text);
    shaped.setTextFormat(Qt::PlainText);
    shaped.setPerformanceHint(QStaticText::AggressiveCaching);
    shaped.prepare(QTransform(), chartTextFont());
    return shaped;
}

} // namespace

QFont chartTitleFont()
{
    return pixelFont(ArialFamily, TitlePixelSize, true);
}

QFont chartTextFont()
{
    return pixelFont(ArialFamily, TextPixelSize);
}

QString formatChartValue(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    const auto unit = static_cast<qint64>(std::pow(10, FractionDigits));
    const double scaled = std::round(std::abs(value) * unit);
    if (scaled >= 9e15) // beyond exact integers in a double: no digits to group
        return QString::number(value, 'f', 0);
    const auto thousandths = static_cast<qint64>(scaled);
    const QString digits = QString::number(thousandths / unit);
    QString text;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ThousandsSeparator;
        text += digits[i];
    }
    if (const qint64 fraction = thousandths % unit; fraction != 0) {
        QString decimals = QString::number(fraction).rightJustified(FractionDigits, u'0');
        while (decimals.endsWith(u'0'))
            decimals.chop(1);
        text += DecimalSeparator + decimals;
    }
    if (value < 0 && thousandths != 0)
        text.prepend(u'-');
    return text;
}

double ValueMapping::xToPixel(double value) const
{
    const double u = front.left() + (value - x.min) / x.span() * front.width();
    return zoomCentre.x() + Zoom3D * (u - zoomCentre.x());
}

double ValueMapping::yToPixel(double value) const
{
    const double u = front.top() + front.height() - (value - y.min) / y.span() * front.height();
    return zoomCentre.y() + Zoom3D * (u - zoomCentre.y());
}

double ValueMapping::pixelToX(double px) const
{
    const double u = zoomCentre.x() + (px - zoomCentre.x()) / Zoom3D;
    return x.min + (u - front.left()) / front.width() * x.span();
}

double ValueMapping::pixelToY(double py) const
{
    const double u = zoomCentre.y() + (py - zoomCentre.y()) / Zoom3D;
    return y.min + (front.top() + front.height() - u) / front.height() * y.span();
}

namespace {

// The panel less its margins: the title, the plot area and the legend
// share it.
QRect innerArea(const QSize &size)
{
    const int marginX = percentOf(size.width(), HorizontalMarginPercent);
    const int marginY = percentOf(size.height(), VerticalMarginPercent);
    return QRect(QPoint(marginX, marginY),
                 QPoint(size.width() - marginX - 1, size.height() - marginY - 1));
}

int rightOf(const QRect &r)
{
    return r.left() + r.width();
}

int bottomOf(const QRect &r)
{
    return r.top() + r.height();
}

// Step 1: the legend, one row per point, against the right margin, its rows
// squeezed if all of them would not fit otherwise.
ChartGeometry::Legend layoutLegend(const QSize &size, const QRect &inner,
                                   const QList<BarPoint> &points)
{
    const QFontMetrics metrics(chartTextFont());
    const int count = static_cast<int>(points.size());
    QStringList captions;
    int textWidth = 0;
    for (const BarPoint &p : points) {
        captions << formatChartValue(p.y) + u' ' + p.label;
        textWidth = std::max(textWidth, metrics.horizontalAdvance(captions.last()));
    }
    const int top = percentOf(size.height(), LegendTopPercent);
    const int room = bottomOf(inner) - LegendShadow - top - 2 * LegendPaddingY;
    int rowHeight = metrics.height() + LegendRowSpacing;
    if (rowHeight * count > room)
        rowHeight = std::max(1, room / count);
    const int square = std::clamp(rowHeight - 2, 1, LegendSquare);
    const int width = LegendPaddingX + square + 1 + LegendSquareGap + textWidth + LegendPaddingX;
    const int height = count * rowHeight + 2 * LegendPaddingY;

    ChartGeometry::Legend legend;
    legend.frame = QRect(rightOf(inner) - width, top, width, height);
    legend.shadow = legend.frame.translated(LegendShadow, LegendShadow);
    for (int i = 0; i < count; ++i) {
        const int cellTop = top + LegendPaddingY + i * rowHeight;
        ChartGeometry::LegendRow row;
        row.square = QRect(legend.frame.left() + LegendPaddingX,
                           cellTop + (rowHeight - square - 1) / 2, square, square);
        row.text = QRect(row.square.left() + square + 1 + LegendSquareGap, cellTop, textWidth,
                         rowHeight);
        row.caption = captions[i];
        row.shaped = shapedText(row.caption);
        row.color = points[i].color;
        legend.rows << row;
    }
    return legend;
}

// Step 2: the title and the 3D box in what the legend leaves.
struct BoxLayout
{
    QRect title;
    QRect plot;
    QRect front; // the box's front before the 3D zoom
    QPointF zoomCentre;
    int drawnDepth = 0;
    ChartGeometry::Box drawn;

    double zoomY(double y) const { return zoomCentre.y() + Zoom3D * (y - zoomCentre.y()); }
    double unzoomY(double y) const { return zoomCentre.y() + (y - zoomCentre.y()) / Zoom3D; }
};

BoxLayout layoutBox(const QRect &inner, int plotRight)
{
    BoxLayout b;
    const int titleHeight = QFontMetrics(chartTitleFont()).height();
    const int plotWidth = std::max(plotRight - inner.left(), 2);
    b.title = QRect(inner.left(), inner.top(), plotWidth, titleHeight);
    const int plotTop = inner.top() + titleHeight + TitleGap;
    b.plot = QRect(inner.left(), plotTop, plotWidth, std::max(bottomOf(inner) - plotTop, 2));

    // The front and its depth fill the plot area; the whole box is then
    // drawn larger about the plot area's centre.
    const int depth = percentOf(plotWidth, DepthPercent);
    b.front = QRect(b.plot.left(), b.plot.top() + depth, std::max(plotWidth - depth, 1),
                    std::max(b.plot.height() - depth, 1));
    b.zoomCentre
        = QPointF(b.plot.left() + b.plot.width() / 2.0, b.plot.top() + b.plot.height() / 2.0);
    const auto zoomX = [&](double x) {
        return b.zoomCentre.x() + Zoom3D * (x - b.zoomCentre.x());
    };
    b.drawnDepth = qRound(depth * Zoom3D);

    const int left = toPixel(zoomX(b.front.left()));
    const int top = toPixel(b.zoomY(b.front.top()));
    const int right = toPixel(zoomX(rightOf(b.front)));
    const int bottom = toPixel(b.zoomY(bottomOf(b.front)));
    const int d = b.drawnDepth;
    ChartGeometry::Box &box = b.drawn;
    box.plot = b.plot;
    box.face = QRect(left, top, right - left, bottom - top);
    box.backWall = QPolygon({QPoint(left + d, top - d), QPoint(right + d, top - d),
                             QPoint(right + d, bottom - d), QPoint(left + d, bottom - d)});
    box.leftWall = QPolygon({QPoint(left, top), QPoint(left + d, top - d),
                             QPoint(left + d, bottom - d), QPoint(left, bottom)});
    box.floor = QPolygon({QPoint(left, bottom), QPoint(left + d, bottom - d),
                          QPoint(right + d, bottom - d), QPoint(right, bottom)});
    // One pixel further right and down than the lines, so that the region it
    // makes keeps the outlines on those lines.
    box.outline = QPolygon({QPoint(left, bottom + 1), QPoint(left, top), QPoint(left + d, top - d),
                            QPoint(right + d + 1, top - d), QPoint(right + d + 1, bottom - d + 1),
                            QPoint(right + 1, bottom + 1)});
    return b;
}

// Step 3: the ranges that show every bar and mark, and the ones shown.
struct Ranges
{
    ValueRange automaticX;
    ValueRange automaticY;
    ValueRange x;
    ValueRange y;
};

int markHeight()
{
    return QFontMetrics(chartTextFont()).height() + 2 * MarkPaddingY;
}

// The first bar one bar width in from the front's left edge, the last one
// bar width in from its right edge.
ValueRange automaticXRange(const BoxLayout &b, const QList<BarPoint> &points)
{
    if (points.isEmpty())
        return {0, 1};
    const double first = points.first().x;
    const double last = points.last().x;
    const int frontLeft = b.front.left();
    const int frontWidth = b.front.width();
    const int bar = barWidthForSlot(automaticSlot(b.plot.width(), points.size()));
    const double firstCentre = frontLeft + 1.5 * bar;
    const double lastCentre = frontLeft + frontWidth - 1.5 * bar;
    if (!(last > first && lastCentre > firstCentre))
        return {first - 1, first + 1};
    const double perUnit = (lastCentre - firstCentre) / (last - first);
    return {first - (firstCentre - frontLeft) / perUnit,
            last + (frontLeft + frontWidth - lastCentre) / perUnit};
}

// Zero to the extreme scores, stretched so that the marks above the highest
// bar and below the lowest stay in the plot area.
ValueRange automaticYRange(const BoxLayout &b, const QList<BarPoint> &points)
{
    double high = 0;
    double low = 0;
    bool anyAbove = false;
    bool anyBelow = false;
    for (const BarPoint &p : points) {
        high = std::max(high, p.y);
        low = std::min(low, p.y);
        anyAbove = anyAbove || p.y >= 0;
        anyBelow = anyBelow || p.y < 0;
    }
    if (!(high > low))
        high = low + 1;
    // Marks hang from the middle of the bar's end, halfway back.
    const int halfBack = b.drawnDepth / 2;
    const int frontTop = b.front.top();
    const int frontBottom = bottomOf(b.front);
    double highPixel = frontTop;
    if (anyAbove)
        highPixel
            = b.unzoomY(b.plot.top() + MarkClearance + markHeight() + MarkArrowLength + halfBack);
    double lowPixel = frontBottom;
    if (anyBelow) {
        // Above the floor's back edge, so that no mark lies across the floor.
        lowPixel = b.unzoomY(bottomOf(b.plot) - b.drawnDepth - MarkClearance - markHeight()
                             - MarkArrowLength + halfBack);
    }
    if (lowPixel - highPixel < 1)
        highPixel = lowPixel - 1;
    const double perUnit = (lowPixel - highPixel) / (high - low);
    return {low - (frontBottom - lowPixel) / perUnit, high + (highPixel - frontTop) / perUnit};
}

Ranges computeRanges(const BoxLayout &b, const QList<BarPoint> &points, const ChartView &view)
{
    Ranges r;
    r.automaticX = automaticXRange(b, points);
    r.automaticY = automaticYRange(b, points);
    r.x = usable(view.x.value_or(r.automaticX));
    r.y = usable(view.y.value_or(r.automaticY));
    return r;
}

// Step 4: a bar and a mark for each point.
struct BarsAndMarks
{
    QList<ChartGeometry::Bar> bars;
    QList<ChartGeometry::Mark> marks;
};

// Zooming widens the slots with the X scale; panning keeps them.
int drawnBarWidth(const BoxLayout &b, const Ranges &r, qsizetype count)
{
    int slot = automaticSlot(b.plot.width(), count);
    const double magnification = std::min(r.automaticX.span() / r.x.span(), double(ZoomLimit));
    if (std::abs(magnification - 1) > 1e-9) {
        slot = static_cast<int>(
            std::floor(b.plot.width() * magnification / static_cast<double>(count + 1)));
    }
    return qRound(barWidthForSlot(slot) * Zoom3D);
}

ChartGeometry::Mark layoutMark(const BarPoint &p, const QRect &front, int depth)
{
    const QFontMetrics metrics(chartTextFont());
    ChartGeometry::Mark mark;
    mark.text = formatChartValue(p.y);
    mark.shaped = shapedText(mark.text);
    const int width = metrics.horizontalAdvance(mark.text) + 2 * MarkPaddingX;
    const int height = markHeight();
    const int halfBack = depth / 2;
    const int anchorX = front.left() + front.width() / 2 + halfBack;
    if (p.y >= 0) {
        mark.anchor = QPoint(anchorX, front.top() - halfBack);
        mark.box
            = QRect(anchorX - width / 2, mark.anchor.y() - MarkArrowLength - height, width, height);
        mark.line = QLine(mark.anchor, QPoint(anchorX, mark.anchor.y() - MarkArrowLength));
    } else {
        mark.anchor = QPoint(anchorX, bottomOf(front) - halfBack);
        mark.box = QRect(anchorX - width / 2, mark.anchor.y() + MarkArrowLength, width, height);
        mark.line = QLine(mark.anchor, QPoint(anchorX, mark.anchor.y() + MarkArrowLength));
    }
    return mark;
}

// The part of a bar's front that lies in the box's front face, or nothing:
// zoomed in, a bar is cut where it leaves the box, so that neither it nor its
// sides and top stand in front of the walls, below the floor or outside.
std::optional<QRect> cutToFace(const QRect &front, const QRect &face)
{
    const int left = std::max(front.left(), face.left());
    const int right = std::min(rightOf(front), rightOf(face));
    const int top = std::max(front.top(), face.top());
    const int bottom = std::min(bottomOf(front), bottomOf(face));
    if (right <= left || bottom < top)
        return std::nullopt;
    return QRect(left, top, right - left, bottom - top);
}

// The pixels that a rectangle's outline and filling cover.
QRect covered(const QRect &r)
{
    return r.adjusted(0, 0, 1, 1);
}

BarsAndMarks layoutBars(const BoxLayout &b, const Ranges &r, const ValueMapping &mapping,
                        const QList<BarPoint> &points, bool clipped)
{
    BarsAndMarks result;
    if (points.isEmpty())
        return result;
    const int width = drawnBarWidth(b, r, points.size());
    const int d = b.drawnDepth;
    const int zeroRow = toPixel(mapping.yToPixel(0));
    const QRect &face = b.drawn.face;
    // Inside the box, clear of the walls and the floor: where a mark may
    // stand once the zoom cuts bars.
    const QRect interior = covered(face.translated(d, -d));
    for (const BarPoint &p : points) {
        const int valueRow = toPixel(mapping.yToPixel(p.y));
        const int top = std::min(valueRow, zeroRow);
        const QRect whole(toPixel(mapping.xToPixel(p.x) - width / 2.0), top, width,
                          std::max(valueRow, zeroRow) - top);

        ChartGeometry::Bar bar;
        const std::optional<QRect> shown = clipped ? cutToFace(whole, face) : whole;
        bar.visible = shown.has_value();
        bar.front = shown.value_or(QRect());
        const int left = bar.front.left();
        const int right = rightOf(bar.front);
        const int barTop = bar.front.top();
        const int bottom = bottomOf(bar.front);
        bar.side = QPolygon({QPoint(right, barTop), QPoint(right + d, barTop - d),
                             QPoint(right + d, bottom - d), QPoint(right, bottom)});
        bar.top = QPolygon({QPoint(left, barTop), QPoint(left + d, barTop - d),
                            QPoint(right + d, barTop - d), QPoint(right, barTop)});
        bar.frontColor = p.color;
        bar.sideColor = darker(p.color, SideDarkening);
        bar.topColor = darker(p.color, TopDarkening);
        result.bars << bar;

        ChartGeometry::Mark mark = layoutMark(p, whole, d);
        mark.visible
            = !clipped || (interior.contains(mark.anchor) && interior.contains(covered(mark.box)));
        result.marks << mark;
    }
    return result;
}

} // namespace

ChartGeometry computeChartGeometry(const QSize &size, const QList<BarPoint> &points,
                                   const ChartView &view)
{
    Q_ASSERT(std::is_sorted(points.cbegin(), points.cend(),
                            [](const BarPoint &a, const BarPoint &b) { return a.x < b.x; }));
    ChartGeometry g;
    g.panel = QRect(QPoint(0, 0), size);
    const QRect inner = innerArea(size);

    int plotRight = rightOf(inner);
    if (!points.isEmpty()) {
        g.legend = layoutLegend(size, inner, points);
        // The gap is a share of the plot width it follows from.
        const int available = g.legend->frame.left() - inner.left();
        plotRight = inner.left() + qRound(available / (1 + LegendGapPercent / 100));
    }

    const BoxLayout box = layoutBox(inner, plotRight);
    g.title = box.title;
    g.box = box.drawn;

    const Ranges ranges = computeRanges(box, points, view);
    g.mapping = ValueMapping{ranges.x, ranges.y, box.front, box.zoomCentre};
    g.clipped = !view.isAutomatic();

    BarsAndMarks barsAndMarks = layoutBars(box, ranges, g.mapping, points, g.clipped);
    g.bars = std::move(barsAndMarks.bars);
    g.marks = std::move(barsAndMarks.marks);
    return g;
}
