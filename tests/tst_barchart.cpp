#include "barchart.h"
#include "barseries.h"
#include "categories.h"
#include "chartpainter.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QList<int> VariedScores
    = {12, -3, 0, 25, 7, -14, 30, 5, 18, -20, 9, 2, 15, 0, -7, 22, 11, 4, 27, 1};

const QColor White(QRgb(0xFFFFFF));
const QColor LightYellow(QRgb(0xFFFF80));
const QColor Black(QRgb(0x000000));

QList<BarPoint> categoryPoints(const QList<int> &scores)
{
    QList<BarPoint> points;
    for (qsizetype i = 0; i < scores.size(); ++i) {
        const Category &category = Categories[i];
        points << BarPoint{double(i + 1), double(scores[i]), category.label.toString(),
                           QColor(QRgb(category.colour))};
    }
    return points;
}

void fill(BarSeries *series, const QList<int> &scores)
{
    for (const BarPoint &p : categoryPoints(scores))
        series->AddXY(p.x, p.y, p.label, p.colour);
}

QImage render(const QSize &size, const QList<BarPoint> &points)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta); // shows through wherever the chart paints nothing
    QPainter painter(&image);
    drawChart(painter, QRect(QPoint(0, 0), size), points);
    return image;
}

QImage render(const BarChart &chart)
{
    QImage image(chart.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    chart.draw(painter, chart.rect());
    return image;
}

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

int rightLine(const QRect &r)
{
    return r.left() + r.width();
}

int bottomLine(const QRect &r)
{
    return r.top() + r.height();
}

void drag(BarChart &chart, Qt::MouseButton button, QPoint from, QPoint to)
{
    QTest::mousePress(&chart, button, {}, from);
    QTest::mouseMove(&chart, (from + to) / 2);
    QTest::mouseMove(&chart, to);
    QTest::mouseRelease(&chart, button, {}, to);
}

const QPoint ZoomFrom(100, 80);
const QPoint ZoomTo(300, 250);

} // namespace

class TestBarChart : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void paintsBarFaces_data();
    void paintsBarFaces();
    void zeroScoresGiveFlatBarsWithMarks();
    void emptyChartShowsOnlyTheBox();

    void leftDrags_data();
    void leftDrags();
    void rubberBandFollowsTheDrag();
    void rightDragPans();
    void newPointsShowEveryBar_data();
    void newPointsShowEveryBar();
    void interruptedDragLeavesNothing_data();
    void interruptedDragLeavesNothing();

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

void TestBarChart::paintsBarFaces_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("window layout 817x393") << QSize(817, 393);
    QTest::newRow("maximised 1920x1080") << QSize(1920, 1080);
}

void TestBarChart::paintsBarFaces()
{
    QFETCH(QSize, size);
    const QList<BarPoint> points = categoryPoints(VariedScores);
    const QImage image = render(size, points);
    const ChartGeometry g = computeChartGeometry(size, points);
    const int d = g.drawnDepth;
    const int zeroRow = qRound(g.yToPixel(0));

    QCOMPARE(g.bars.size(), points.size());
    for (qsizetype i = 0; i < g.bars.size(); ++i) {
        const ChartGeometry::Bar &bar = g.bars[i];
        const QRect &f = bar.front;
        const int score = VariedScores[i];
        const QColor colour = points[i].colour;
        const QColor side(std::max(colour.red() - 128, 0), std::max(colour.green() - 128, 0),
                          std::max(colour.blue() - 128, 0));
        const QColor top(std::max(colour.red() - 64, 0), std::max(colour.green() - 64, 0),
                         std::max(colour.blue() - 64, 0));
        const int middle = f.left() + f.width() / 2;
        const QByteArray where = "bar " + QByteArray::number(i + 1);

        QVERIFY2(pixel(image, middle + d / 2, f.top() - d / 2) == top, where);
        if (score != 0) {
            const int y = f.top() + f.height() / 2;
            QVERIFY2(pixel(image, middle, y) == colour, where);
            QVERIFY2(pixel(image, rightLine(f) + d / 2, y - d / 2) == side, where);
            // The bar runs from the zero level towards its score only.
            const int inside = score > 0 ? zeroRow - 2 : zeroRow + 2;
            const int outside = score > 0 ? zeroRow + 2 : zeroRow - d - 2;
            QVERIFY2(pixel(image, middle, inside) == colour, where);
            QVERIFY2(pixel(image, middle, outside) != colour, where);
        }

        // The mark's light yellow lies beyond the bar's end only.
        const QList<int> rows = yellowRows(image, g.marks[i].anchor.x());
        QVERIFY2(!rows.isEmpty(), where);
        if (score >= 0)
            QVERIFY2(rows.last() < f.top() - d, where);
        else
            QVERIFY2(rows.first() > bottomLine(f), where);

        const ChartGeometry::LegendRow &row = g.legendRows[i];
        QCOMPARE(pixel(image, row.square.center().x(), row.square.center().y()), colour);
        QCOMPARE(pixel(image, row.square.left(), row.square.center().y()), Black);
    }

    QCOMPARE(pixel(image, rightLine(g.legend) + 2, g.legend.center().y()), Black);
    QCOMPARE(pixel(image, g.legend.center().x(), bottomLine(g.legend) + 2), Black);
    QCOMPARE(pixel(image, rightLine(g.legend) - 2, g.legend.top() + 1), White);
}

void TestBarChart::zeroScoresGiveFlatBarsWithMarks()
{
    const QList<BarPoint> points = categoryPoints(QList<int>(20, 0));
    const QImage image = render({817, 393}, points);
    const ChartGeometry g = computeChartGeometry({817, 393}, points);
    const int d = g.drawnDepth;

    for (qsizetype i = 0; i < g.bars.size(); ++i) {
        const ChartGeometry::Bar &bar = g.bars[i];
        const QByteArray where = "bar " + QByteArray::number(i + 1);
        QCOMPARE(bar.front.height(), 0);
        QCOMPARE(bar.front.top(), bottomLine(g.frontFace));
        QCOMPARE(g.marks[i].text, u"0"_s);
        const int middle = bar.front.left() + bar.front.width() / 2;
        QVERIFY2(pixel(image, middle + d / 2, bar.front.top() - d / 2) == bar.topColour, where);
        const QList<int> rows = yellowRows(image, g.marks[i].anchor.x());
        QVERIFY2(!rows.isEmpty(), where);
        QVERIFY2(rows.last() < bar.front.top() - d, where);
        QVERIFY2(rows.first() > g.plot.top(), where);
    }
}

void TestBarChart::emptyChartShowsOnlyTheBox()
{
    const QSize size(817, 393);
    const QImage image = render(size, {});
    const ChartGeometry g = computeChartGeometry(size, {});
    const ChartGeometry filled = computeChartGeometry(size, categoryPoints(VariedScores));
    const int d = g.drawnDepth;

    // Where the legend would stand there is nothing but the panel.
    for (int y = filled.legend.top(); y <= bottomLine(filled.legendShadow); ++y) {
        for (int x = filled.legend.left(); x <= rightLine(filled.legendShadow); ++x) {
            if (x > rightLine(g.frontFace) + d)
                QCOMPARE(pixel(image, x, y), White);
        }
    }
    // The box is open: the back wall and the floor white, the left wall yellow.
    for (int y = g.frontFace.top() + 1; y < bottomLine(g.frontFace) - d; y += 7) {
        for (int x = g.frontFace.left() + d + 1; x < rightLine(g.frontFace) + d; x += 7)
            QCOMPARE(pixel(image, x, y), White);
    }
    QCOMPARE(pixel(image, g.frontFace.center().x(), bottomLine(g.frontFace) - d / 2), White);
    QCOMPARE(pixel(image, g.frontFace.left() + d / 2, g.frontFace.center().y()), LightYellow);
    QCOMPARE(pixel(image, g.frontFace.center().x(), g.frontFace.top() - d), Black);
    QCOMPARE(pixel(image, g.frontFace.center().x(), bottomLine(g.frontFace)), Black);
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

void TestBarChart::leftDrags_data()
{
    QTest::addColumn<bool>("zoomedBefore");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("zoomedAfter");

    QTest::newRow("right and down zooms") << false << ZoomFrom << ZoomTo << true;
    // The fourth bar's centre is at x 128 before zooming.
    QTest::newRow("17 px both ways zooms") << false << QPoint(120, 80) << QPoint(137, 97) << true;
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
    fill(chart.Series1(), VariedScores);
    const ChartGeometry unzoomed = chart.chartGeometry();
    if (zoomedBefore)
        drag(chart, Qt::LeftButton, ZoomFrom, ZoomTo);
    QCOMPARE(chart.isZoomed(), zoomedBefore);
    const ChartGeometry before = chart.chartGeometry();
    const ChartView viewBefore = chart.view();

    drag(chart, Qt::LeftButton, from, to);

    QCOMPARE(chart.isZoomed(), zoomedAfter);
    const ChartGeometry after = chart.chartGeometry();
    if (zoomedAfter == zoomedBefore) {
        QCOMPARE(chart.view(), viewBefore);
    } else if (!zoomedAfter) {
        QCOMPARE(after.bars.first().front, unzoomed.bars.first().front);
        QCOMPARE(after.bars.last().front, unzoomed.bars.last().front);
    } else {
        QVERIFY(after.barWidth > before.barWidth);
        // The dragged rectangle now fills the front of the box: what stood at
        // a point of it moves in proportion.
        const QRect face = after.frontFace;
        // The drawn face is rounded to whole pixels; its pixel of error grows
        // with the distance in dragged widths.
        const int dragWidth = to.x() - from.x();
        const int dragHeight = to.y() - from.y();
        const double scaleX = double(face.width()) / dragWidth;
        const double scaleY = double(face.height()) / dragHeight;
        const double zeroBefore = before.yToPixel(0);
        const double zeroOffset = zeroBefore - from.y();
        QVERIFY(qAbs(after.yToPixel(0) - (face.top() + zeroOffset * scaleY))
                < 2 + qAbs(zeroOffset) / dragHeight);
        int inside = 0;
        for (qsizetype i = 0; i < before.bars.size(); ++i) {
            const double centre = before.xToPixel(i + 1);
            if (centre < from.x() || centre > to.x())
                continue;
            ++inside;
            const QRect &now = after.bars[i].front;
            const double expected = face.left() + (centre - from.x()) * scaleX;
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

void TestBarChart::rubberBandFollowsTheDrag()
{
    BarChart &chart = *m_chart;
    fill(chart.Series1(), VariedScores);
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
    fill(chart.Series1(), VariedScores);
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
        QCOMPARE(g->barWidth, before.barWidth);
        for (qsizetype i = 0; i < before.bars.size(); ++i)
            QVERIFY(qAbs(g->bars[i].front.left() - before.bars[i].front.left() - shift.x()) <= 1);
        QVERIFY(qAbs(g->yToPixel(0) - before.yToPixel(0) - shift.y()) < 1);
        QCOMPARE(g->frontFace, before.frontFace);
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
        fill(chart.Series1(), VariedScores);
    const QImage before = render(chart);

    drag(chart, button, from, to);

    if (withPoints) {
        QVERIFY(chart.isZoomed());
        chart.Series1()->Clear();
    } else {
        // Nothing to zoom into or move: nothing changes.
        QVERIFY(!chart.isZoomed());
        QCOMPARE(render(chart), before);
    }
    fill(chart.Series1(), VariedScores);

    QVERIFY(!chart.isZoomed());
    const ChartGeometry g = chart.chartGeometry();
    const ChartGeometry fresh = computeChartGeometry(chart.size(), categoryPoints(VariedScores));
    QCOMPARE(g.bars.size(), 20);
    for (qsizetype i = 0; i < g.bars.size(); ++i) {
        QCOMPARE(g.bars[i].front, fresh.bars[i].front);
        QVERIFY(g.marks[i].visible);
        QVERIFY(g.outline.boundingRect().contains(g.bars[i].front));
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
    fill(chart->Series1(), VariedScores);
    const QImage still = render(*chart);

    QTest::mousePress(chart, Qt::LeftButton, {}, ZoomFrom);
    QTest::mouseMove(chart, ZoomTo);
    QVERIFY(render(*chart) != still); // the rubber band
    if (hideWindow) {
        window.hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    } else {
        chart->Series1()->Clear();
        fill(chart->Series1(), VariedScores);
    }

    QCOMPARE(render(*chart), still);
    // The button comes up later: no zoom from the old press point.
    QTest::mouseRelease(chart, Qt::LeftButton, {}, ZoomTo);
    QVERIFY(!chart->isZoomed());
    // A new drag starts where it is pressed.
    const QPoint from(150, 120);
    const ChartGeometry unzoomed = chart->chartGeometry();
    drag(*chart, Qt::LeftButton, from, from + QPoint(200, 150));
    QVERIFY(chart->isZoomed());
    QCOMPARE(chart->view().x->min, unzoomed.pixelToX(from.x()));
}

QTEST_MAIN(TestBarChart)
#include "tst_barchart.moc"
