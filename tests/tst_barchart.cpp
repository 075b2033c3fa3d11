#include "barchart.h"
#include "barchartfixtures.h"
#include "categories.h"
#include "chartpainter.h"
#include "pixels.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QColor White(QRgb(0xFFFFFF));
const QColor LightYellow(QRgb(0xFFFF80));
const QColor Black(QRgb(0x000000));

QColor pixel(const QImage &image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

// Rows of the light yellow in column x: the mark boxes crossing it.
QList<int> yellowRows(const QImage &image, int x)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (pixel(image, x, y) == LightYellow)
            rows << y;
    }
    return rows;
}

// The widest bar shown: zoomed in, the bars are wider, and those at the
// edges are cut.
int widestBar(const ChartGeometry &g)
{
    int widest = 0;
    for (const ChartGeometry::Bar &bar : g.bars) {
        if (bar.visible)
            widest = std::max(widest, bar.front.width());
    }
    return widest;
}

int depthOf(const ChartGeometry &g)
{
    return g.box.leftWall.boundingRect().width() - 1;
}

const QPoint ZoomFrom(100, 80);
const QPoint ZoomTo(300, 250);

} // namespace

class TestBarChart : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void paintsBars_data();
    void paintsBars();
    void emptyChartShowsOnlyTheBox();
    void keepsPointsInAscendingX();

    void leftDrags_data();
    void leftDrags();
    void zoomLetGoOutsideStaysInTheBox();
    void zoomedBarsStayInTheBox_data();
    void zoomedBarsStayInTheBox();
    void callersClipIsKept_data();
    void callersClipIsKept();
    void rubberBandFollowsTheDrag();
    void rightDragPans();
    void newPointsShowEveryBar_data();
    void newPointsShowEveryBar();
    void interruptedDragLeavesNothing_data();
    void interruptedDragLeavesNothing();
    void focusWithBarsOnly();

private:
    std::unique_ptr<BarChart> m_chart;
};

void TestBarChart::init()
{
    m_chart = std::make_unique<BarChart>();
    m_chart->resize(m_chart->sizeHint());
    m_chart->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_chart.get()));
    QCOMPARE(m_chart->size(), QSize(817, 393));
    QCOMPARE(m_chart->focusPolicy(), Qt::NoFocus);
}

void TestBarChart::paintsBars_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<int>>("scores");
    QTest::newRow("varied scores, window layout 817x393") << QSize(817, 393) << VariedScores;
    QTest::newRow("varied scores, maximised 1920x1080") << QSize(1920, 1080) << VariedScores;
    QTest::newRow("all scores zero: flat bars with marks") << QSize(817, 393) << QList<int>(20, 0);
}

void TestBarChart::paintsBars()
{
    QFETCH(QSize, size);
    QFETCH(QList<int>, scores);
    const QList<BarPoint> points = pointsScoring(scores);
    const QImage image = render(size, points);
    const ChartGeometry g = computeChartGeometry(size, points);
    const int d = depthOf(g);
    const int zeroRow = qRound(g.mapping.yToPixel(0));

    QCOMPARE(g.bars.size(), points.size());
    for (qsizetype i = 0; i < g.bars.size(); ++i) {
        const ChartGeometry::Bar &bar = g.bars[i];
        const QRect &f = bar.front;
        const int score = scores[i];
        const QColor color = points[i].color;
        const int middle = f.left() + f.width() / 2;
        const QByteArray where = "bar " + QByteArray::number(i + 1);

        QVERIFY2(pixel(image, middle + d / 2, f.top() - d / 2) == bar.topColor, where);
        if (score == 0) {
            QCOMPARE(f.height(), 0);
            QCOMPARE(f.top(), zeroRow);
        } else {
            const int y = f.top() + f.height() / 2;
            QVERIFY2(pixel(image, middle, y) == color, where);
            QVERIFY2(pixel(image, rightLine(f) + d / 2, y - d / 2) == bar.sideColor, where);
            // The bar runs from the zero level towards its score only.
            const int inside = score > 0 ? zeroRow - 2 : zeroRow + 2;
            const int outside = score > 0 ? zeroRow + 2 : zeroRow - d - 2;
            QVERIFY2(pixel(image, middle, inside) == color, where);
            QVERIFY2(pixel(image, middle, outside) != color, where);
        }

        // The mark's light yellow lies beyond the bar's end only, inside the
        // plot area.
        QCOMPARE(g.marks[i].text, QString::number(score));
        const QList<int> rows = yellowRows(image, g.marks[i].anchor.x());
        QVERIFY2(!rows.isEmpty(), where);
        QVERIFY2(rows.first() > g.box.plot.top(), where);
        if (score >= 0)
            QVERIFY2(rows.last() < f.top() - d, where);
        else
            QVERIFY2(rows.first() > bottomLine(f), where);

        const ChartGeometry::LegendRow &row = g.legend->rows[i];
        QCOMPARE(pixel(image, row.square.center().x(), row.square.center().y()), color);
        QCOMPARE(pixel(image, row.square.left(), row.square.center().y()), Black);
    }

    // The legend's 3-px shadow to the right and below, its inside white.
    const QRect &legend = g.legend->frame;
    QCOMPARE(pixel(image, rightLine(legend) + 2, legend.center().y()), Black);
    QCOMPARE(pixel(image, legend.center().x(), bottomLine(legend) + 2), Black);
    QCOMPARE(pixel(image, rightLine(legend) - 2, legend.top() + 1), White);
}

void TestBarChart::emptyChartShowsOnlyTheBox()
{
    const QSize size(817, 393);
    const QImage image = render(size, {});
    const ChartGeometry g = computeChartGeometry(size, {});
    const ChartGeometry filled = computeChartGeometry(size, pointsScoring(VariedScores));
    const QRect &face = g.box.face;
    const int d = depthOf(g);

    // Where the legend would stand there is nothing but the panel.
    const QRect shadow = filled.legend->shadow;
    for (int y = filled.legend->frame.top(); y <= bottomLine(shadow); ++y) {
        for (int x = filled.legend->frame.left(); x <= rightLine(shadow); ++x) {
            if (x > rightLine(face) + d)
                QCOMPARE(pixel(image, x, y), White);
        }
    }
    // The box is open: the back wall and the floor white, the left wall yellow.
    for (int y = face.top() + 1; y < bottomLine(face) - d; y += 7) {
        for (int x = face.left() + d + 1; x < rightLine(face) + d; x += 7)
            QCOMPARE(pixel(image, x, y), White);
    }
    QCOMPARE(pixel(image, face.center().x(), bottomLine(face) - d / 2), White);
    QCOMPARE(pixel(image, face.left() + d / 2, face.center().y()), LightYellow);
    QCOMPARE(pixel(image, face.center().x(), face.top() - d), Black);
    QCOMPARE(pixel(image, face.center().x(), bottomLine(face)), Black);
    QCOMPARE(pixel(image, 1, 1), White);
    QVERIFY(image.pixel(size.width() - 1, size.height() / 2) != White.rgb()); // the bevel's shade

    // Only the title's blue, the walls' outlines and the yellow wall: no bar,
    // no mark, nothing unpainted.
    QImage outsideTitle = image;
    QPainter(&outsideTitle).fillRect(g.title, White);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb p = outsideTitle.pixel(x, y);
            const bool grey = qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
            QVERIFY2(grey || QColor(p) == LightYellow, qPrintable(u"%1,%2"_s.arg(x).arg(y)));
        }
    }
}

void TestBarChart::keepsPointsInAscendingX()
{
    BarChart &chart = *m_chart;
    const QList<BarPoint> inOrder = pointsScoring(VariedScores);
    QList<BarPoint> reversed = inOrder;
    std::reverse(reversed.begin(), reversed.end());
    // Two points at one X keep the order they came in.
    BarPoint twin = reversed.last();
    twin.y = 99;
    reversed.append(twin);

    chart.setPoints(reversed);

    QList<BarPoint> expected = inOrder;
    expected.insert(1, twin);
    QCOMPARE(chart.Series1().points(), expected);
    const ChartGeometry &g = chart.chartGeometry();
    QCOMPARE(g.bars.first().frontColor, QColor(QRgb(categoryByNumber(1).color)));
    QCOMPARE(g.bars.last().frontColor, QColor(QRgb(categoryByNumber(CategoryCount).color)));
}

void TestBarChart::leftDrags_data()
{
    QTest::addColumn<bool>("zoomedBefore");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("zoomedAfter");

    QTest::newRow("right and down zooms") << false << ZoomFrom << ZoomTo << true;
    // The fourth bar's centre is at x 128 before zooming, its top above y 200.
    QTest::newRow("17 px both ways zooms") << false << QPoint(120, 200) << QPoint(137, 217) << true;
    QTest::newRow("16 px right does nothing")
        << false << QPoint(120, 80) << QPoint(136, 97) << false;
    QTest::newRow("16 px down does nothing")
        << false << QPoint(120, 80) << QPoint(137, 96) << false;
    QTest::newRow("right but hardly down keeps the zoom")
        << true << ZoomFrom << QPoint(300, 90) << true;
    QTest::newRow("starting above the plot does nothing")
        << false << QPoint(100, 5) << ZoomTo << false;
    QTest::newRow("up and left undoes the zoom") << true << ZoomTo << ZoomFrom << false;
    QTest::newRow("down and left undoes the zoom")
        << true << QPoint(300, 80) << QPoint(100, 250) << false;
    QTest::newRow("up and right undoes the zoom")
        << true << QPoint(100, 250) << QPoint(300, 80) << false;
    QTest::newRow("short way up and left keeps the zoom")
        << true << ZoomTo << ZoomTo - QPoint(16, 16) << true;
}

void TestBarChart::leftDrags()
{
    QFETCH(bool, zoomedBefore);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, zoomedAfter);
    BarChart &chart = *m_chart;
    chart.setPoints(pointsScoring(VariedScores));
    const ChartGeometry unzoomed = chart.chartGeometry();
    if (zoomedBefore)
        drag(&chart, Qt::LeftButton, ZoomFrom, ZoomTo);
    QCOMPARE(chart.isZoomed(), zoomedBefore);
    const ChartGeometry before = chart.chartGeometry();
    const ChartView viewBefore = chart.view();

    drag(&chart, Qt::LeftButton, from, to);

    QCOMPARE(chart.isZoomed(), zoomedAfter);
    const ChartGeometry after = chart.chartGeometry();
    if (zoomedAfter == zoomedBefore) {
        QCOMPARE(chart.view(), viewBefore);
    } else if (!zoomedAfter) {
        QCOMPARE(after.bars.first().front, unzoomed.bars.first().front);
        QCOMPARE(after.bars.last().front, unzoomed.bars.last().front);
    } else {
        QVERIFY(after.mapping.x.span() < before.mapping.x.span());
        QVERIFY(after.mapping.y.span() < before.mapping.y.span());
        // The dragged rectangle now fills the front of the box: what stood at
        // a point of it moves in proportion.
        const QRect face = after.box.face;
        // The drawn face is rounded to whole pixels; its pixel of error grows
        // with the distance in dragged widths.
        const int dragWidth = to.x() - from.x();
        const int dragHeight = to.y() - from.y();
        const double scaleX = double(face.width()) / dragWidth;
        const double scaleY = double(face.height()) / dragHeight;
        const double zeroBefore = before.mapping.yToPixel(0);
        const double zeroOffset = zeroBefore - from.y();
        QVERIFY(qAbs(after.mapping.yToPixel(0) - (face.top() + zeroOffset * scaleY))
                < 2 + qAbs(zeroOffset) / dragHeight);
        int inside = 0;
        for (qsizetype i = 0; i < before.bars.size(); ++i) {
            const double centre = before.mapping.xToPixel(i + 1);
            if (centre < from.x() || centre > to.x())
                continue;
            ++inside;
            const QRect &now = after.bars[i].front;
            const double expected = face.left() + (centre - from.x()) * scaleX;
            // A bar cut at the box's sides has its middle elsewhere, but
            // still stands where its middle goes.
            if (now.left() == face.left()
                || now.left() + now.width() == face.left() + face.width()) {
                QVERIFY(!after.bars[i].visible
                        || (now.left() <= expected && expected <= now.left() + now.width()));
                continue;
            }
            QVERIFY(qAbs(now.left() + now.width() / 2.0 - expected)
                    < 2 + (centre - from.x()) / dragWidth);
        }
        QVERIFY(inside > 0);

        // The bars pushed out to the left are cut off at the box.
        const QImage image = render(chart);
        for (int y = 1; y < image.height() - 1; ++y) { // inside the bevel
            for (int x = 0; x < face.left(); ++x)
                QCOMPARE(pixel(image, x, y), White);
        }
    }
}

// Let go far beyond the widget, a zoom drag still zooms in, never out.
void TestBarChart::zoomLetGoOutsideStaysInTheBox()
{
    BarChart &chart = *m_chart;
    chart.setPoints(pointsScoring(VariedScores));
    const ChartGeometry unzoomed = chart.chartGeometry();

    drag(&chart, Qt::LeftButton, ZoomFrom, QPoint(5000, 5000));

    QVERIFY(chart.isZoomed());
    const ChartView view = chart.view();
    QVERIFY(view.x->min > unzoomed.mapping.x.min);
    QVERIFY(view.x->max <= unzoomed.mapping.x.max + 1e-9);
    QVERIFY(view.y->min >= unzoomed.mapping.y.min - 1e-9);
    QVERIFY(view.y->max < unzoomed.mapping.y.max);
    QVERIFY(widestBar(chart.chartGeometry()) > widestBar(unzoomed));
}

void TestBarChart::rubberBandFollowsTheDrag()
{
    BarChart &chart = *m_chart;
    chart.setPoints(pointsScoring(VariedScores));
    const QImage still = render(chart);
    const QPoint corner(400, 200);
    const QPoint other(60, 60);

    QTest::mousePress(&chart, Qt::LeftButton, {}, corner);
    QTest::mouseMove(&chart, other);
    const QImage dragging = render(chart);

    // A dotted black line along the top edge: about every other pixel.
    int black = 0;
    for (int x = other.x() + 1; x < corner.x(); ++x) {
        if (dragging.pixel(x, other.y()) == Black.rgb() && still.pixel(x, other.y()) != Black.rgb())
            ++black;
    }
    const int length = corner.x() - other.x() - 1;
    QVERIFY2(black > length / 4 && black < length * 3 / 4, qPrintable(QString::number(black)));

    // Up and left on an unzoomed chart: the band goes, nothing else changes.
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, other);
    QCOMPARE(render(chart), still);
}

void TestBarChart::rightDragPans()
{
    BarChart &chart = *m_chart;
    chart.setPoints(pointsScoring(VariedScores));
    const ChartGeometry before = chart.chartGeometry();
    const QPoint from(400, 200);
    const QPoint shift(40, 30);

    QTest::mousePress(&chart, Qt::RightButton, {}, from);
    QTest::mouseMove(&chart, from + shift);
    // Live, while the button is still down.
    QVERIFY(chart.isZoomed());
    const ChartGeometry during = chart.chartGeometry();
    QTest::mouseRelease(&chart, Qt::RightButton, {}, from + shift);
    const ChartGeometry after = chart.chartGeometry();

    for (const ChartGeometry *g : {&during, &after}) {
        QCOMPARE(g->bars.first().front.width(), before.bars.first().front.width());
        for (qsizetype i = 0; i < before.bars.size(); ++i)
            QVERIFY(qAbs(g->bars[i].front.left() - before.bars[i].front.left() - shift.x()) <= 1);
        QVERIFY(qAbs(g->mapping.yToPixel(0) - before.mapping.yToPixel(0) - shift.y()) < 1);
        QCOMPARE(g->box.face, before.box.face);
    }
}

void TestBarChart::newPointsShowEveryBar_data()
{
    QTest::addColumn<bool>("withPoints");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");

    QTest::newRow("zoom drag on the empty chart") << false << Qt::LeftButton << ZoomFrom << ZoomTo;
    QTest::newRow("right click moving 1 px on the empty chart")
        << false << Qt::RightButton << QPoint(400, 200) << QPoint(401, 200);
    QTest::newRow("pan drag on the empty chart")
        << false << Qt::RightButton << QPoint(400, 200) << QPoint(200, 300);
    QTest::newRow("zoomed into the bars") << true << Qt::LeftButton << ZoomFrom << ZoomTo;
    QTest::newRow("panned bars") << true << Qt::RightButton << QPoint(400, 200) << QPoint(200, 300);
}

// Result after a drag: the new bars are shown whole, unzoomed.
void TestBarChart::newPointsShowEveryBar()
{
    QFETCH(bool, withPoints);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    BarChart &chart = *m_chart;
    if (withPoints)
        chart.setPoints(pointsScoring(VariedScores));
    const QImage before = render(chart);

    drag(&chart, button, from, to);

    if (withPoints) {
        QVERIFY(chart.isZoomed());
        chart.clear();
    } else {
        // Nothing to zoom into or move: nothing changes.
        QVERIFY(!chart.isZoomed());
        QCOMPARE(render(chart), before);
    }
    chart.setPoints(pointsScoring(VariedScores));

    QVERIFY(!chart.isZoomed());
    const ChartGeometry g = chart.chartGeometry();
    const ChartGeometry fresh = computeChartGeometry(chart.size(), pointsScoring(VariedScores));
    QCOMPARE(g.bars.size(), 20);
    for (qsizetype i = 0; i < g.bars.size(); ++i) {
        QCOMPARE(g.bars[i].front, fresh.bars[i].front);
        QVERIFY(g.marks[i].visible);
        QVERIFY(g.box.outline.boundingRect().contains(g.bars[i].front));
    }
}

void TestBarChart::interruptedDragLeavesNothing_data()
{
    QTest::addColumn<bool>("hideWindow");
    QTest::newRow("window hidden during the drag") << true;
    QTest::newRow("chart emptied and refilled during the drag") << false;
}

void TestBarChart::interruptedDragLeavesNothing()
{
    QFETCH(bool, hideWindow);
    QWidget window;
    auto *chart = new BarChart(&window);
    chart->resize(chart->sizeHint());
    window.resize(chart->size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    chart->setPoints(pointsScoring(VariedScores));
    const QImage still = render(*chart);

    QTest::mousePress(chart, Qt::LeftButton, {}, ZoomFrom);
    QTest::mouseMove(chart, ZoomTo);
    QVERIFY(render(*chart) != still); // the rubber band
    if (hideWindow) {
        window.hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    } else {
        chart->clear();
        chart->setPoints(pointsScoring(VariedScores));
    }

    QCOMPARE(render(*chart), still);
    // The button comes up later: no zoom from the old press point.
    QTest::mouseRelease(chart, Qt::LeftButton, {}, ZoomTo);
    QVERIFY(!chart->isZoomed());
    // A new drag starts where it is pressed.
    const QPoint from(150, 120);
    const ChartGeometry unzoomed = chart->chartGeometry();
    drag(chart, Qt::LeftButton, from, from + QPoint(200, 150));
    QVERIFY(chart->isZoomed());
    QCOMPARE(chart->view().x->min, unzoomed.mapping.pixelToX(from.x()));
}

void TestBarChart::zoomedBarsStayInTheBox_data()
{
    QTest::addColumn<ValueRange>("x");
    QTest::addColumn<ValueRange>("y");
    // The bars of VariedScores: 12, -3, 0, 25, 7, -14, 30, 5, 18, -20, ...
    QTest::newRow("tall bars cut at the top, a low one at the floor")
        << ValueRange{2.6, 6.2} << ValueRange{-10, 12};
    QTest::newRow("a bar cut at the left wall, deep ones at the floor")
        << ValueRange{8.3, 11.4} << ValueRange{-25, 3};
    QTest::newRow("one bar across the whole box") << ValueRange{6.9, 7.1} << ValueRange{10, 11};
    // Bar 4 (25) ends a few pixels under the top of the box: its mark's
    // anchor is inside, the mark above it is not.
    QTest::newRow("a bar's top just under the box's top edge")
        << ValueRange{2.6, 6.2} << ValueRange{-10, 26};
    QTest::newRow("above every bar") << ValueRange{3, 9} << ValueRange{40, 50};
    QTest::newRow("panned far right") << ValueRange{19.5, 40} << ValueRange{-20, 30};
}

// Zoomed in, the bars are cut where they leave the box: nothing of them, nor
// of their marks, stands in front of the walls, below the floor or outside
// the box.
void TestBarChart::zoomedBarsStayInTheBox()
{
    QFETCH(ValueRange, x);
    QFETCH(ValueRange, y);
    const QList<BarPoint> points = pointsScoring(VariedScores);
    const QSize size(817, 393);
    ChartView view;
    view.x = x;
    view.y = y;
    const ChartGeometry g = computeChartGeometry(size, points, view);
    const QRect face = g.box.face;
    const QRegion box(g.box.outline);
    const int depth = depthOf(g);
    // The back wall's rectangle: inside the box, clear of the walls and the floor.
    const QRect clear = face.translated(depth, -depth).adjusted(0, 0, 1, 1);

    for (qsizetype i = 0; i < g.bars.size(); ++i) {
        const ChartGeometry::Bar &bar = g.bars[i];
        if (!bar.visible)
            continue;
        QVERIFY2(face.adjusted(0, 0, 1, 1).contains(bar.front.adjusted(0, 0, 1, 1)),
                 qPrintable(u"bar %1 leaves the front of the box"_s.arg(i + 1)));
        for (const QPoint &corner : bar.side + bar.top) {
            QVERIFY2(clear.united(face.adjusted(0, 0, 1, 1)).contains(corner)
                         || box.contains(corner),
                     qPrintable(u"bar %1 reaches outside the box"_s.arg(i + 1)));
        }
        // Cut at the floor, a bar stands on it, and below it nothing shows.
        QVERIFY(bar.front.top() + bar.front.height() <= face.top() + face.height());
    }
    for (qsizetype i = 0; i < g.marks.size(); ++i) {
        const ChartGeometry::Mark &mark = g.marks[i];
        if (mark.visible)
            QVERIFY2(clear.contains(mark.box.adjusted(0, 0, 1, 1)),
                     qPrintable(u"the mark of bar %1 stands over a wall or outside"_s.arg(i + 1)));
    }

    // Outside the box the zoomed chart looks as the whole one: the bars and
    // marks cut by the zoom leave nothing there.
    QImage zoomed(size, QImage::Format_RGB32);
    zoomed.fill(Qt::magenta);
    {
        QPainter painter(&zoomed);
        drawChart(painter, QRect(QPoint(), size), points, view);
    }
    const QImage whole = render(size, points);
    const QRegion outside = QRegion(QRect(QPoint(), size)) - box;
    int differing = 0;
    for (const QRect &part : outside) {
        for (int py = part.top(); py <= part.bottom(); ++py)
            for (int px = part.left(); px <= part.right(); ++px)
                differing += zoomed.pixel(px, py) != whole.pixel(px, py);
    }
    QCOMPARE(differing, 0);

    // The left wall and the floor keep their colours wherever no bar that
    // is inside the box stands in front of them.
    const QImage empty = [&] {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        ChartGeometry bare = g;
        bare.bars.clear();
        bare.marks.clear();
        drawChart(painter, QRect(QPoint(), size), bare);
        return image;
    }();
    QRegion inFront;
    for (const ChartGeometry::Bar &bar : g.bars) {
        if (bar.visible)
            inFront
                += QRegion(bar.front.adjusted(0, 0, 1, 1)) + QRegion(bar.side) + QRegion(bar.top);
    }
    int overWalls = 0;
    for (const QRegion &wall : {QRegion(g.box.leftWall), QRegion(g.box.floor)}) {
        for (const QRect &part : wall - inFront) {
            for (int py = part.top(); py <= part.bottom(); ++py)
                for (int px = part.left(); px <= part.right(); ++px)
                    overWalls += zoomed.pixel(px, py) != empty.pixel(px, py);
        }
    }
    QCOMPARE(overWalls, 0);
}

void TestBarChart::callersClipIsKept_data()
{
    QTest::addColumn<ChartView>("view");
    QTest::newRow("the whole chart") << ChartView{};
    // Bars cut at the box's edges get a clip of their own.
    QTest::newRow("zoomed in") << ChartView{ValueRange{2.6, 6.2}, ValueRange{-10, 12}};
    QTest::newRow("panned") << ChartView{ValueRange{-5, 15}, ValueRange{-20, 30}};
}

// The chart draws within whatever clip its painter has: a page or a widget
// that shows part of it gets nothing outside that part.
void TestBarChart::callersClipIsKept()
{
    QFETCH(ChartView, view);
    const QSize size(817, 393);
    const QRect kept(0, 0, size.width() / 2, size.height());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    {
        QPainter painter(&image);
        painter.setClipRect(kept);
        drawChart(painter, QRect(QPoint(), size), pointsScoring(VariedScores), view);
    }
    int paintedOutside = 0;
    for (int py = 0; py < size.height(); ++py)
        for (int px = kept.right() + 1; px < size.width(); ++px)
            paintedOutside += image.pixel(px, py) != QColor(Qt::magenta).rgb();
    QCOMPARE(paintedOutside, 0);
    // Inside the clip it painted.
    QCOMPARE_NE(image.pixel(kept.center()), QColor(Qt::magenta).rgb());
}

// With bars the chart takes the focus, and shows it as a dotted frame just
// inside its bevel, on the screen only; without bars it takes none.
void TestBarChart::focusWithBarsOnly()
{
    QWidget window;
    auto *chart = new BarChart(&window);
    chart->resize(chart->sizeHint());
    window.resize(chart->size());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QRect frameRow(10, 2, 700, 1);
    const QRect frameColumn(2, 10, 1, 300);

    QCOMPARE(chart->focusPolicy(), Qt::NoFocus);
    chart->setPoints(pointsScoring(VariedScores));
    QCOMPARE(chart->focusPolicy(), Qt::StrongFocus);
    const QImage unfocused = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(pixelsOf(unfocused, frameRow, Qt::black), 0);
    chart->setFocus();
    QVERIFY(chart->hasFocus());
    const QImage focused = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Dotted: a dot, then a gap, all round.
    for (const QRect &line : {frameRow, frameColumn}) {
        const int length = line.width() * line.height();
        const int dots = pixelsOf(focused, line, Qt::black);
        QVERIFY2(dots >= length / 4 && dots <= length / 2, qPrintable(QString::number(dots)));
    }
    // The drawing that printing and tests use has no frame.
    QCOMPARE(render(*chart), render(chart->size(), pointsScoring(VariedScores)));

    chart->clear();
    QCOMPARE(chart->focusPolicy(), Qt::NoFocus);
}

QTEST_MAIN(TestBarChart)
#include "tst_barchart.moc"
