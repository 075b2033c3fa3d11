/*
 * Computes where everything in the chart goes, without painting: from a size, the points and a
 * view it fills one ChartGeometry. The work runs from the outside in, as each step needs the one
 * before: the legend takes its width first, the plot gets the rest, the front face and walls
 * follow, then the value ranges, and last the bars and marks placed through xToPixel() and
 * yToPixel(). Positions are worked out flat and then scaled by Zoom3D about zoomCentre, so lengths
 * before and after that zoom must not be mixed.
 */
#include "chartgeometry.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace ChartLook;

namespace {

// Zoomed far enough, value positions leave the int range; nothing drawn
// needs more than this.
constexpr double PixelLimit = 1e6;

// Clamps before rounding, because converting a double beyond the int range is undefined; 5e9 gives
// 1000000.
int toPixel(double v)
{
    return qRound(std::clamp(v, -PixelLimit, PixelLimit));
}

// Each channel stops at 0, so black stays black.
QColor darker(const QColor &colour, int by)
{
    return QColor(std::max(colour.red() - by, 0), std::max(colour.green() - by, 0),
                  std::max(colour.blue() - by, 0));
}

int percentOf(int length, double percent)
{
    return qRound(length * percent / 100);
}

// A zero or negative span would make the value mapping divide by zero.
ValueRange usable(ValueRange range)
{
    // Written as a negation so that a NaN span, which fails every comparison, is replaced too. A
    // range of 5 to 5 becomes 5 to 6.
    if (!(range.span() > 0))
        range.max = range.min + 1;
    return range;
}

// The bar width rule: 70 % of the slot, made even so that the bar centres
// on a whole pixel.
int barWidthForSlot(int slot)
{
    // A slot of 30 gives 21, which is odd and becomes 22.
    int width = qRound(slot * BarWidthPercent / 100);
    if (width % 2 != 0)
        ++width;
    return width;
}

// Whole slots of the plot width; one slot more than bars leaves room for
// the margins at both ends (20 categories: 21 slots).
int automaticSlot(int plotWidth, qsizetype count)
{
    // The division drops the remainder: a plot 650 wide with 20 bars gives 650 / 21 = 30.
    return plotWidth / static_cast<int>(count + 1);
}

// Lays the text out ahead of painting. Plain text keeps markup in a label from being interpreted,
// and the font given to prepare() must be the one painted with, or the layout is done again.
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
    QFont font(u"Arial"_s);
    font.setPixelSize(TitlePixelSize);
    font.setBold(true);
    return font;
}

// Both the measuring in computeChartGeometry() and the layout in shapedText() use this font; with
// two different ones the texts would not fit the boxes computed for them.
QFont chartTextFont()
{
    QFont font(u"Arial"_s);
    font.setPixelSize(TextPixelSize);
    return font;
}

QString formatChartValue(double value)
{
    // NaN and the infinities have no integer value to cast to below.
    if (!std::isfinite(value))
        return QString::number(value);
    // The value is rounded as a whole number of its smallest fraction units, then split. With
    // three fraction digits, -1234.5 becomes 1234500, which splits into 1234 and 500; the 500 is
    // trimmed to 5 and the minus comes last.
    const auto unit = static_cast<qint64>(std::pow(10, FractionDigits));
    const double scaled = std::round(std::abs(value) * unit);
    if (scaled >= 9e15) // beyond exact integers in a double: no digits to group
        return QString::number(value, 'f', 0);
    const auto thousandths = static_cast<qint64>(scaled);
    const QString digits = QString::number(thousandths / unit);
    QString text;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever the digits still to come are a multiple of three: 1234567
        // splits before the 2 and the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ThousandsSeparator;
        text += digits[i];
    }
    if (const qint64 fraction = thousandths % unit; fraction != 0) {
        // The padding restores leading zeros: with three digits, 1.05 has the fraction 50, which
        // must read 050 before it is trimmed to 05. The loop ends because a fraction other than 0
        // has a digit other than 0.
        QString decimals = QString::number(fraction).rightJustified(FractionDigits, u'0');
        while (decimals.endsWith(u'0'))
            decimals.chop(1);
        text += DecimalSeparator + decimals;
    }
    // The rounded value decides on the sign, so a tiny negative number reads as 0 and not as -0.
    if (value < 0 && thousandths != 0)
        text.prepend(u'-');
    return text;
}

// The range's ends fall on the front's left and right edges, and the result is then zoomed.
// pixelToX() undoes the two steps in reverse order, so a change here needs its counterpart there.
double ChartGeometry::xToPixel(double x) const
{
    const double u = front.left() + (x - xRange.min) / xRange.span() * front.width();
    return zoomCentre.x() + Zoom3D * (u - zoomCentre.x());
}

double ChartGeometry::yToPixel(double y) const
{
    // Pixel rows grow downwards and values upwards, so the distance is taken off the bottom edge.
    const double u
        = front.top() + front.height() - (y - yRange.min) / yRange.span() * front.height();
    return zoomCentre.y() + Zoom3D * (u - zoomCentre.y());
}

// Divides by the front's width, which computeChartGeometry() keeps at 1 or more.
double ChartGeometry::pixelToX(double px) const
{
    const double u = zoomCentre.x() + (px - zoomCentre.x()) / Zoom3D;
    return xRange.min + (u - front.left()) / front.width() * xRange.span();
}

double ChartGeometry::pixelToY(double py) const
{
    const double u = zoomCentre.y() + (py - zoomCentre.y()) / Zoom3D;
    return yRange.min + (front.top() + front.height() - u) / front.height() * yRange.span();
}

ChartGeometry computeChartGeometry(const QSize &size, const QList<BarPoint> &unsorted,
                                   const ChartView &view)
{
    ChartGeometry g;
    QList<BarPoint> points = unsorted;
    // Legend rows, bars and marks all follow this order, and the automatic X range takes its ends
    // from the first and last point. Equal X keep the order they came in.
    std::stable_sort(points.begin(), points.end(),
                     [](const BarPoint &a, const BarPoint &b) { return a.x < b.x; });
    const qsizetype count = points.size();

    const QFontMetrics titleMetrics(chartTitleFont());
    const QFontMetrics textMetrics(chartTextFont());

    g.panel = QRect(QPoint(0, 0), size);
    const int marginX = percentOf(size.width(), HorizontalMarginPercent);
    const int marginY = percentOf(size.height(), VerticalMarginPercent);
    const int innerLeft = marginX;
    const int innerRight = size.width() - marginX; // the line the plot or legend ends on
    const int innerTop = marginY;
    const int innerBottom = size.height() - marginY;

    int plotRight = innerRight;
    g.hasLegend = count > 0;
    if (g.hasLegend) {
        QStringList captions;
        int textWidth = 0;
        for (const BarPoint &p : points) {
            captions << formatChartValue(p.y) + u' ' + p.label;
            textWidth = std::max(textWidth, textMetrics.horizontalAdvance(captions.last()));
        }
        const int top = percentOf(size.height(), LegendTopPercent);
        const int room = innerBottom - LegendShadow - top - 2 * LegendPaddingY;
        g.legendRowHeight = textMetrics.height() + LegendRowSpacing;
        // Rows too tall for the room are squeezed to share it: 20 rows in 200 pixels get 10 each.
        // The lower bound of 1 covers a window with no room at all.
        if (g.legendRowHeight * count > room)
            g.legendRowHeight = std::max(1, room / static_cast<int>(count));
        const int square = std::clamp(g.legendRowHeight - 2, 1, LegendSquare);
        const int width
            = LegendPaddingX + square + 1 + LegendSquareGap + textWidth + LegendPaddingX;
        const int height = static_cast<int>(count) * g.legendRowHeight + 2 * LegendPaddingY;
        g.legend = QRect(innerRight - width, top, width, height);
        g.legendShadow = g.legend.translated(LegendShadow, LegendShadow);
        for (qsizetype i = 0; i < count; ++i) {
            const int cellTop = top + LegendPaddingY + static_cast<int>(i) * g.legendRowHeight;
            ChartGeometry::LegendRow row;
            row.square = QRect(g.legend.left() + LegendPaddingX,
                               cellTop + (g.legendRowHeight - square - 1) / 2, square, square);
            row.text = QRect(row.square.left() + square + 1 + LegendSquareGap, cellTop, textWidth,
                             g.legendRowHeight);
            row.caption = captions[i];
            row.shaped = shapedText(row.caption);
            row.colour = points[i].colour;
            g.legendRows << row;
        }
        // The gap is a share of the plot width it follows from.
        const int available = g.legend.left() - innerLeft;
        // Plot and gap together fill the available width, so the plot is that width divided by one
        // plus the gap's share. With a gap of 10 %, 550 pixels would split into 500 and 50.
        plotRight = innerLeft + qRound(available / (1 + LegendGapPercent / 100));
    }

    // A legend wider than the window would otherwise make this negative.
    const int plotWidth = std::max(plotRight - innerLeft, 2);
    g.title = QRect(innerLeft, innerTop, plotWidth, titleMetrics.height());
    const int plotTop = innerTop + titleMetrics.height() + TitleGap;
    g.plot = QRect(innerLeft, plotTop, plotWidth, std::max(innerBottom - plotTop, 2));

    g.depth = percentOf(plotWidth, DepthPercent);
    // The depth comes off the top and the right, where the box recedes to.
    g.front = QRect(g.plot.left(), g.plot.top() + g.depth, std::max(plotWidth - g.depth, 1),
                    std::max(g.plot.height() - g.depth, 1));
    g.zoomCentre
        = QPointF(g.plot.left() + g.plot.width() / 2.0, g.plot.top() + g.plot.height() / 2.0);
    // The same zoom as in xToPixel() and yToPixel(), which cannot be used yet because the ranges
    // are not set.
    const auto zoomX = [&](double u) {
        return g.zoomCentre.x() + Zoom3D * (u - g.zoomCentre.x());
    };
    const auto zoomY = [&](double u) {
        return g.zoomCentre.y() + Zoom3D * (u - g.zoomCentre.y());
    };
    const auto unzoomY = [&](double v) {
        return g.zoomCentre.y() + (v - g.zoomCentre.y()) / Zoom3D;
    };

    const int faceLeft = toPixel(zoomX(g.front.left()));
    const int faceTop = toPixel(zoomY(g.front.top()));
    // Left plus width is the true edge; QRect::right() lies one pixel before it.
    const int faceRight = toPixel(zoomX(g.front.left() + g.front.width()));
    const int faceBottom = toPixel(zoomY(g.front.top() + g.front.height()));
    g.frontFace = QRect(faceLeft, faceTop, faceRight - faceLeft, faceBottom - faceTop);
    g.drawnDepth = qRound(g.depth * Zoom3D);
    const int d = g.drawnDepth;
    g.backWall
        = QPolygon({QPoint(faceLeft + d, faceTop - d), QPoint(faceRight + d, faceTop - d),
                    QPoint(faceRight + d, faceBottom - d), QPoint(faceLeft + d, faceBottom - d)});
    g.leftWall = QPolygon({QPoint(faceLeft, faceTop), QPoint(faceLeft + d, faceTop - d),
                           QPoint(faceLeft + d, faceBottom - d), QPoint(faceLeft, faceBottom)});
    g.floor = QPolygon({QPoint(faceLeft, faceBottom), QPoint(faceLeft + d, faceBottom - d),
                        QPoint(faceRight + d, faceBottom - d), QPoint(faceRight, faceBottom)});
    // One pixel further right and down than the lines, so that the region it
    // makes keeps the outlines on those lines.
    g.outline = QPolygon({QPoint(faceLeft, faceBottom + 1), QPoint(faceLeft, faceTop),
                          QPoint(faceLeft + d, faceTop - d), QPoint(faceRight + d + 1, faceTop - d),
                          QPoint(faceRight + d + 1, faceBottom - d + 1),
                          QPoint(faceRight + 1, faceBottom + 1)});

    // Automatic X range: the first bar one bar width in from the front's
    // left edge, the last one bar width in from its right edge.
    const int frontWidth = g.front.width();
    const int frontLeft = g.front.left();
    g.automaticX = {0, 1};
    if (count > 0) {
        const double first = points.first().x;
        const double last = points.last().x;
        const int autoBar = barWidthForSlot(automaticSlot(plotWidth, count));
        // One and a half bar widths: one stays free, half belongs to the bar. A bar of 22 is
        // centred 33 pixels in, with its left side at 22.
        const double firstCentre = frontLeft + 1.5 * autoBar;
        const double lastCentre = frontLeft + frontWidth - 1.5 * autoBar;
        if (last > first && lastCentre > firstCentre) {
            // The scale between the two outer centres is carried on to the front's edges. With a
            // front 500 wide, centres at 33 and 467 and X from 1 to 20, a unit is about 22.8
            // pixels and the range about -0.44 to 21.44.
            const double perUnit = (lastCentre - firstCentre) / (last - first);
            g.automaticX = {first - (firstCentre - frontLeft) / perUnit,
                            last + (frontLeft + frontWidth - lastCentre) / perUnit};
        } else {
            // One X alone gives no scale, so a bar at 5 gets the range 4 to 6 and stands in the
            // middle.
            g.automaticX = {first - 1, first + 1};
        }
    }

    // Automatic Y range: zero to the extreme scores, stretched so that the
    // marks above the highest bar and below the lowest stay in the plot.
    const int markHeight = textMetrics.height() + 2 * MarkPaddingY;
    const int frontTop = g.front.top();
    const int frontBottom = g.front.top() + g.front.height();
    // Starting both at 0 keeps zero, from which the bars rise or hang, in the automatic range.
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
    // Without bars, or with scores of 0 only, the division by high - low needs a span.
    if (!(high > low))
        high = low + 1;
    // Marks hang from the middle of the bar's end, halfway back.
    const int halfBack = d / 2;
    double highPixel = frontTop;
    if (anyAbove) {
        // The arrow starts halfBack above the bar's front edge, so the bar must end that much
        // lower for the mark to fit.
        const int top = g.plot.top() + MarkClearance + markHeight + MarkArrowLength + halfBack;
        // The limit is a drawn position, while the range is computed in flat ones, so the zoom is
        // taken off.
        highPixel = unzoomY(top);
    }
    double lowPixel = frontBottom;
    if (anyBelow) {
        // Above the floor's back edge, so that no mark lies across the floor.
        const int bottom = g.plot.top() + g.plot.height() - d - MarkClearance - markHeight
            - MarkArrowLength + halfBack;
        lowPixel = unzoomY(bottom);
    }
    // In a plot too low for its marks the two limits meet or cross; one pixel between them keeps
    // the scale positive.
    if (lowPixel - highPixel < 1)
        highPixel = lowPixel - 1;
    // With scores from -5 to 15 between rows 350 and 150, a unit is 10 pixels; a front from 100 to
    // 380 then shows -8 to 20.
    const double perUnit = (lowPixel - highPixel) / (high - low);
    g.automaticY
        = {low - (frontBottom - lowPixel) / perUnit, high + (highPixel - frontTop) / perUnit};

    g.clipped = !view.isAutomatic();
    // Each axis falls back to its automatic range by itself, so a view may fix just one of them.
    g.xRange = usable(view.x.value_or(g.automaticX));
    g.yRange = usable(view.y.value_or(g.automaticY));

    // An empty chart still has its box and ranges, automatically 0 to 1 on both axes, but no bars
    // or marks.
    if (count == 0)
        return g;

    // Zooming widens the slots with the X scale; panning keeps them.
    g.slotWidth = automaticSlot(plotWidth, count);
    // Half the automatic span doubles the slots, up to ZoomLimit.
    const double magnification = std::min(g.automaticX.span() / g.xRange.span(), double(ZoomLimit));
    // Panning can change the span by a rounding error, which must not alter the bar width. A real
    // zoom scales before it rounds down: 650 doubled over 21 slots gives 61, not twice 30.
    if (std::abs(magnification - 1) > 1e-9) {
        g.slotWidth = static_cast<int>(
            std::floor(plotWidth * magnification / static_cast<double>(count + 1)));
    }
    g.barWidth = barWidthForSlot(g.slotWidth);
    g.drawnBarWidth = qRound(g.barWidth * Zoom3D);

    const int zeroRow = toPixel(g.yToPixel(0));
    for (const BarPoint &p : points) {
        // Only the left edge is rounded and the right one follows from it, so that the bars do not
        // differ in width by a pixel.
        const int left = toPixel(g.xToPixel(p.x) - g.drawnBarWidth / 2.0);
        const int right = left + g.drawnBarWidth;
        const int valueRow = toPixel(g.yToPixel(p.y));
        // A negative score lies below the zero row, so the two rows are put in order to keep the
        // height from going negative.
        const int top = std::min(valueRow, zeroRow);
        const int bottom = std::max(valueRow, zeroRow);

        ChartGeometry::Bar bar;
        bar.front = QRect(left, top, g.drawnBarWidth, bottom - top);
        bar.side = QPolygon({QPoint(right, top), QPoint(right + d, top - d),
                             QPoint(right + d, bottom - d), QPoint(right, bottom)});
        bar.top = QPolygon({QPoint(left, top), QPoint(left + d, top - d),
                            QPoint(right + d, top - d), QPoint(right, top)});
        bar.frontColour = p.colour;
        bar.sideColour = darker(p.colour, SideDarkening);
        bar.topColour = darker(p.colour, TopDarkening);
        g.bars << bar;

        ChartGeometry::Mark mark;
        mark.text = formatChartValue(p.y);
        mark.shaped = shapedText(mark.text);
        const int markWidth = textMetrics.horizontalAdvance(mark.text) + 2 * MarkPaddingX;
        // Halfway back means half the depth to the right and up: at a depth of 10 the anchor is 5
        // pixels right of the front's middle and 5 above its edge.
        const int anchorX = left + g.drawnBarWidth / 2 + halfBack;
        // Zero counts as above, as it does for anyAbove, which reserved the room for this mark.
        if (p.y >= 0) {
            mark.anchor = QPoint(anchorX, top - halfBack);
            mark.box = QRect(anchorX - markWidth / 2,
                             mark.anchor.y() - MarkArrowLength - markHeight, markWidth, markHeight);
            mark.line = QLine(mark.anchor, QPoint(anchorX, mark.anchor.y() - MarkArrowLength));
        } else {
            mark.anchor = QPoint(anchorX, bottom - halfBack);
            mark.box = QRect(anchorX - markWidth / 2, mark.anchor.y() + MarkArrowLength, markWidth,
                             markHeight);
            mark.line = QLine(mark.anchor, QPoint(anchorX, mark.anchor.y() + MarkArrowLength));
        }
        // The automatic ranges leave room for the marks, so only a view's own range needs the
        // test. It looks at the anchor alone: a mark whose box reaches past the outline still
        // shows.
        mark.visible = !g.clipped || g.outline.containsPoint(mark.anchor, Qt::OddEvenFill);
        g.marks << mark;
    }
    return g;
}
