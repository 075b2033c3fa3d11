/*
 * Checks the rectangles, polygons, colours and texts that computeChartGeometry derives from a
 * panel size and a list of points, without painting anything. The tests build points from scores
 * with pointsScoring, compute one geometry, and compare its parts with the panel and with one
 * another: legend against margins, plot area against legend, box against plot area, bars and marks
 * against the box. Positions that come from scaling are allowed one pixel of rounding, while edges
 * that must meet are compared exactly. Fonts are measured at run time, so text sizes are not
 * written down as numbers.
 */
#include "categories.h"
#include "chartfixtures.h"
#include "chartgeometry.h"

#include <QFontMetrics>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The pixels that a rectangle's outline encloses, the outline included.
QRect lines(const QRect &r)
{
    // QRect's two-point constructor counts both corners as inside, as QPolygon::boundingRect does.
    // That makes the results comparable with the bounding rectangles of the walls and bar faces.
    return QRect(r.topLeft(), QPoint(rightLine(r), bottomLine(r)));
}

} // namespace

class TestChartGeometry : public QObject
{
    Q_OBJECT

private slots:
    void formatsValues_data();
    void formatsValues();
    void layoutWithLegend_data();
    void layoutWithLegend();
    void emptySeriesHasNoLegend_data();
    void emptySeriesHasNoLegend();
    void barsFollowScores_data();
    void barsFollowScores();
    void darkensSideAndTop_data();
    void darkensSideAndTop();
    void marksSitBeyondBarEnds_data();
    void marksSitBeyondBarEnds();
    void legendKeepsAllRows_data();
    void legendKeepsAllRows();
};

// Up to three decimals are kept, trailing zeros go, and a comma groups thousands whatever the
// locale. The last row also demands that a value rounded to zero loses its minus sign.
void TestChartGeometry::formatsValues_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("positive") << 12.0 << u"12"_s;
    QTest::newRow("negative") << -3.0 << u"-3"_s;
    QTest::newRow("zero") << 0.0 << u"0"_s;
    QTest::newRow("thousands grouped") << 1234567.0 << u"1,234,567"_s;
    QTest::newRow("fraction without trailing zeros") << 2.5 << u"2.5"_s;
    QTest::newRow("fraction rounded to three places") << 3.14159 << u"3.142"_s;
    QTest::newRow("negative thousands with fraction") << -1234.5 << u"-1,234.5"_s;
    QTest::newRow("below a half thousandth is zero") << -0.0004 << u"0"_s;
}

void TestChartGeometry::formatsValues()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(formatChartValue(value), text);
}

// At 817x393 the margins are 24.51 and 15.72, rounded to 25 and 16, and the legend's top is 39.3,
// rounded to 39. At 1920x1080 they are 57.6, 43.2 and 108.
void TestChartGeometry::layoutWithLegend_data()
{
    QTest::addColumn<QSize>("size");
    // 3 % and 4 % of the panel, the legend's top at 10 % of its height.
    QTest::addColumn<int>("marginX");
    QTest::addColumn<int>("marginY");
    QTest::addColumn<int>("legendTop");
    // Plot width / 21 in whole pixels; 70 % of it, made even, then drawn
    // 2 % wider.
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("drawnBar");

    // Evening goes upwards: 70 % of 27 is 18.9, which becomes 20, and 2 % more is 20.4, drawn as
    // 20. For 75 it is 52.5, then 54, then 55.08, drawn as 55.
    QTest::newRow("window layout 817x393") << QSize(817, 393) << 25 << 16 << 39 << 27 << 20;
    QTest::newRow("maximised 1920x1080") << QSize(1920, 1080) << 58 << 43 << 108 << 75 << 55;
}

void TestChartGeometry::layoutWithLegend()
{
    QFETCH(QSize, size);
    QFETCH(int, marginX);
    QFETCH(int, marginY);
    QFETCH(int, legendTop);
    QFETCH(int, slot);
    QFETCH(int, drawnBar);
    const ChartGeometry g = computeChartGeometry(size, pointsScoring(VariedScores));
    const ChartGeometry::Box &box = g.box;

    QCOMPARE(g.panel, QRect(QPoint(0, 0), size));

    // The legend is absent for an empty series, so its presence must be established before it is
    // dereferenced; a failed QVERIFY leaves the function.
    QVERIFY(g.legend);
    QCOMPARE(g.legend->frame.top(), legendTop);
    QCOMPARE(rightLine(g.legend->frame), size.width() - marginX);
    QCOMPARE(g.legend->shadow, g.legend->frame.translated(3, 3));

    // The plot area takes what the legend leaves, with a gap of 3 % of its own width between them.
    // A plot 580 wide asks for 17.4, so 17 or 18 passes.
    const QRect &plot = box.plot;
    QCOMPARE(plot.left(), marginX);
    QCOMPARE(bottomLine(plot), size.height() - marginY);
    const int gap = g.legend->frame.left() - rightLine(plot);
    QVERIFY2(qAbs(gap - 0.03 * plot.width()) <= 1, qPrintable(QString::number(gap)));
    // There are 21 slots for 20 bars, which leaves room for the margins at the ends. The division
    // drops the remainder, so a slot of 27 stands for plot widths from 567 to 587.
    QCOMPARE(plot.width() / 21, slot);

    QCOMPARE(g.title.top(), marginY);
    // The title is one text line high, starts at the upper margin and is centred over the plot
    // area, not over the panel.
    QCOMPARE(plot.top(), bottomLine(g.title) + 5);
    QCOMPARE(centreX(g.title), centreX(plot));
    QCOMPARE(g.title.height(), QFontMetrics(chartTitleFont()).height());

    // The walls: the back one the face moved back by the depth, the left one
    // and the floor joining the two.
    const QRect &face = box.face;
    // The depth is read back from the left wall. A bounding rectangle counts both end columns, so
    // a wall from x = 10 to x = 18 is 9 wide and the depth is 8.
    const int d = box.leftWall.boundingRect().width() - 1;
    // Going back means right and up by the same number of pixels, hence the negative y.
    QCOMPARE(box.backWall.boundingRect().topLeft(), face.topLeft() + QPoint(d, -d));
    QCOMPARE(box.backWall.boundingRect().size(), lines(face).size());
    QCOMPARE(box.leftWall.boundingRect(),
             QRect(QPoint(face.left(), face.top() - d), QPoint(face.left() + d, bottomLine(face))));
    QCOMPARE(box.floor.boundingRect(),
             QRect(QPoint(face.left(), bottomLine(face) - d),
                   QPoint(rightLine(face) + d, bottomLine(face))));
    // Depth 1.5 % of the plot width; the box, depth included, fills the plot
    // area and is drawn 2 % larger about its centre.
    QVERIFY2(qAbs(d - 0.015 * 1.02 * plot.width()) <= 1, qPrintable(QString::number(d)));
    // Each edge is moved away from the centre by the factor 1.02. With a plot from 25 to 605 the
    // centre is 315, and the left edge lands at 315 - 1.02 * 290 = 19.2, slightly outside the plot
    // area.
    const double cx = centreX(plot);
    const double cy = plot.top() + plot.height() / 2.0;
    QVERIFY(qAbs(face.left() - (cx - 1.02 * (cx - plot.left()))) <= 1);
    // The depth is added on the right and subtracted at the top because the back wall, not the
    // face, reaches those edges.
    QVERIFY(qAbs(rightLine(face) + d - (cx + 1.02 * (rightLine(plot) - cx))) <= 1);
    QVERIFY(qAbs(face.top() - d - (cy - 1.02 * (cy - plot.top()))) <= 1);
    QVERIFY(qAbs(bottomLine(face) - (cy + 1.02 * (bottomLine(plot) - cy))) <= 1);

    QCOMPARE(g.bars.size(), 20);
    // Distances between the left edges of neighbouring bars. Exact slots are rarely whole pixels,
    // so the distances may differ by one, but not by more.
    QList<int> steps;
    for (qsizetype i = 0; i < g.bars.size(); ++i) {
        const ChartGeometry::Bar &bar = g.bars[i];
        QCOMPARE(bar.frontColor, QColor(QRgb(categoryByNumber(int(i) + 1).color)));
        QCOMPARE(bar.front.width(), drawnBar);
        QVERIFY(lines(face).contains(lines(bar.front)));
        if (i > 0)
            steps << bar.front.left() - g.bars[i - 1].front.left();
    }
    // Dereferencing the iterators needs a non-empty list; the check for 20 bars above ensures 19
    // distances.
    const auto [minStep, maxStep] = std::minmax_element(steps.cbegin(), steps.cend());
    // A step wider than a bar leaves a gap between neighbouring fronts.
    QVERIFY(*minStep > drawnBar);
    QVERIFY2(*maxStep - *minStep <= 1, "bars evenly spaced");
    // One bar width of margin at both ends of the front.
    const int leftMargin = g.bars.first().front.left() - face.left();
    const int rightMargin = rightLine(face) - rightLine(g.bars.last().front);
    QVERIFY2(qAbs(leftMargin - drawnBar) <= 1, qPrintable(QString::number(leftMargin)));
    QVERIFY2(qAbs(rightMargin - drawnBar) <= 1, qPrintable(QString::number(rightMargin)));
}

void TestChartGeometry::emptySeriesHasNoLegend_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("marginX");
    QTest::newRow("window layout 817x393") << QSize(817, 393) << 25;
    QTest::newRow("maximised 1920x1080") << QSize(1920, 1080) << 58;
}

// Computes the same panel with and without points, so the effect of the legend can be read from
// the difference. Without it the plot area runs from margin to margin.
void TestChartGeometry::emptySeriesHasNoLegend()
{
    QFETCH(QSize, size);
    QFETCH(int, marginX);
    const ChartGeometry empty = computeChartGeometry(size, {});
    const ChartGeometry filled = computeChartGeometry(size, pointsScoring(VariedScores));

    QVERIFY(!empty.legend);
    QVERIFY(empty.bars.isEmpty());
    QVERIFY(empty.marks.isEmpty());
    QCOMPARE(empty.box.plot.left(), marginX);
    QCOMPARE(rightLine(empty.box.plot), size.width() - marginX);
    QVERIFY(empty.box.plot.width() > filled.box.plot.width());
    // The title moves left once the legend takes the right-hand side.
    QCOMPARE(centreX(empty.title), centreX(empty.box.plot));
    QVERIFY(centreX(filled.title) < centreX(empty.title));
    // The legend takes width only; the title keeps its height, and so the plot area its top.
    QCOMPARE(empty.box.plot.top(), filled.box.plot.top());
}

// The rows cover both signs together, each sign alone, and bars without height.
// marksSitBeyondBarEnds_data() takes over these rows, so a change here reaches that test as well.
void TestChartGeometry::barsFollowScores_data()
{
    QTest::addColumn<QList<int>>("scores");
    QTest::newRow("varied") << VariedScores;
    QTest::newRow("all positive") << QList<int>{3, 30, 1, 17, 8,  8,  12, 5,  6,  29,
                                                1, 2,  3, 4,  10, 11, 20, 21, 22, 23};
    QTest::newRow("all negative") << QList<int>(20, -8);
    QTest::newRow("all zero") << QList<int>(20, 0);
}

void TestChartGeometry::barsFollowScores()
{
    QFETCH(QList<int>, scores);
    const ChartGeometry g = computeChartGeometry({817, 393}, pointsScoring(scores));
    const QRect &face = g.box.face;
    const bool anyNegative
        = std::any_of(scores.cbegin(), scores.cend(), [](int score) { return score < 0; });
    // The pixel row of the value zero, from which all bars grow: upwards for scores of zero or
    // more, downwards for negative ones.
    const int zeroRow = qRound(g.mapping.yToPixel(0));
    // With nothing below zero the bars stand on the floor.
    if (!anyNegative)
        QCOMPARE(zeroRow, bottomLine(face));

    // Heights in proportion to the scores.
    int maxScore = 1;
    // Starting maxScore at 1 keeps the division below defined when all scores are 0.
    int tallest = 0;
    for (qsizetype i = 0; i < scores.size(); ++i) {
        maxScore = std::max(maxScore, qAbs(scores[i]));
        tallest = std::max(tallest, g.bars[i].front.height());
    }
    // The scale comes from the tallest bar drawn, so the test checks proportion and not an
    // absolute height. Positive and negative bars share it: if 20 points take 100 pixels, a score
    // of -8 must take 40, give or take one.
    const double pixelsPerPoint = double(tallest) / maxScore;
    const int d = g.box.leftWall.boundingRect().width() - 1;
    for (qsizetype i = 0; i < scores.size(); ++i) {
        const ChartGeometry::Bar &bar = g.bars[i];
        const int score = scores[i];
        if (score >= 0)
            QCOMPARE(bottomLine(bar.front), zeroRow);
        else
            QCOMPARE(bar.front.top(), zeroRow);
        QVERIFY(qAbs(bar.front.height() - qAbs(score) * pixelsPerPoint) <= 1);

        // Full depth: the side and the top go back as far as the walls.
        const int left = bar.front.left();
        // The side face begins on the front's right line and the top face on its upper line, so
        // the faces meet without a gap.
        const int right = rightLine(bar.front);
        QCOMPARE(
            bar.side.boundingRect(),
            QRect(QPoint(right, bar.front.top() - d), QPoint(right + d, bottomLine(bar.front))));
        QCOMPARE(bar.top.boundingRect(),
                 QRect(QPoint(left, bar.front.top() - d), QPoint(right + d, bar.front.top())));

        // The back wall is the face moved right and up, so the two together span the whole box. No
        // bar may stick out of it, its depth included.
        const QRect extent = lines(bar.front).united(bar.top.boundingRect());
        QVERIFY(g.box.backWall.boundingRect().united(lines(face)).contains(extent));
    }
}

// Each channel is darkened separately and stops at 0. Silver has 0xC0 = 192 per channel, which
// gives 64 = 0x40 at the side and 128 = 0x80 on top; green's 0x80 drops to exactly 0 at the side.
void TestChartGeometry::darkensSideAndTop_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QColor>("front");
    QTest::addColumn<QColor>("side"); // 128 darker in each of red, green, blue
    QTest::addColumn<QColor>("top"); // 64 darker, none below 0

    QTest::newRow("clBlue") << 1 << QColor(QRgb(0x0000FF)) << QColor(QRgb(0x00007F))
                            << QColor(QRgb(0x0000BF));
    QTest::newRow("clGreen") << 3 << QColor(QRgb(0x008000)) << QColor(QRgb(0x000000))
                             << QColor(QRgb(0x004000));
    QTest::newRow("clBlack") << 4 << QColor(QRgb(0x000000)) << QColor(QRgb(0x000000))
                             << QColor(QRgb(0x000000));
    QTest::newRow("clAqua") << 5 << QColor(QRgb(0x00FFFF)) << QColor(QRgb(0x007F7F))
                            << QColor(QRgb(0x00BFBF));
    QTest::newRow("clGray") << 6 << QColor(QRgb(0x808080)) << QColor(QRgb(0x000000))
                            << QColor(QRgb(0x404040));
    QTest::newRow("clYellow") << 8 << QColor(QRgb(0xFFFF00)) << QColor(QRgb(0x7F7F00))
                              << QColor(QRgb(0xBFBF00));
    QTest::newRow("clMaroon") << 16 << QColor(QRgb(0x800000)) << QColor(QRgb(0x000000))
                              << QColor(QRgb(0x400000));
    QTest::newRow("clSilver") << 20 << QColor(QRgb(0xC0C0C0)) << QColor(QRgb(0x404040))
                              << QColor(QRgb(0x808080));
}

void TestChartGeometry::darkensSideAndTop()
{
    QFETCH(int, category);
    QFETCH(QColor, front);
    QFETCH(QColor, side);
    QFETCH(QColor, top);
    const ChartGeometry g = computeChartGeometry({817, 393}, pointsScoring(VariedScores));
    // Categories count from 1 and bars from 0. The scores must cover all twenty categories, as the
    // last row asks for number 20.
    const ChartGeometry::Bar &bar = g.bars[category - 1];
    QCOMPARE(bar.frontColor, front);
    QCOMPARE(bar.sideColor, side);
    QCOMPARE(bar.topColor, top);
}

void TestChartGeometry::marksSitBeyondBarEnds_data()
{
    // Brings in the columns as well as the rows, so they must not be added again here. A single
    // bar is tried only in this test.
    barsFollowScores_data();
    QTest::newRow("one point") << QList<int>{5};
}

void TestChartGeometry::marksSitBeyondBarEnds()
{
    QFETCH(QList<int>, scores);
    // The larger panel has a deeper box, which moves the anchors further from the bar ends.
    for (const QSize size : {QSize(817, 393), QSize(1920, 1080)}) {
        const ChartGeometry g = computeChartGeometry(size, pointsScoring(scores));
        const int d = g.box.leftWall.boundingRect().width() - 1;
        // Must come before the use of the first mark, which needs a non-empty list.
        QCOMPARE(g.marks.size(), scores.size());
        const int markHeight = g.marks.first().box.height();
        QVERIFY(markHeight >= QFontMetrics(chartTextFont()).height());
        for (qsizetype i = 0; i < scores.size(); ++i) {
            const ChartGeometry::Mark &mark = g.marks[i];
            const QRect &front = g.bars[i].front;
            QCOMPARE(mark.text, QString::number(scores[i]));
            QVERIFY(mark.visible);
            // Centred on the bar's end, halfway back.
            QVERIFY(mark.anchor.x() > front.left());
            QVERIFY(mark.anchor.x() < rightLine(front) + d);
            QVERIFY(qAbs(centreX(mark.box) - mark.anchor.x()) <= 1);
            QCOMPARE(mark.line.p1(), mark.anchor);
            if (scores[i] >= 0) {
                // For an upright bar the shift lifts the anchor above the front's top, and the box
                // stands 20 pixels higher still.
                QVERIFY(mark.anchor.y() < front.top());
                QCOMPARE(bottomLine(mark.box), mark.anchor.y() - 20);
            } else {
                // For a hanging bar the shift lifts the anchor back into the bar, which uses up
                // part of the 20 pixels. With a depth of 24 it rises by 12, and the box starts 8
                // pixels below the bar.
                QVERIFY(mark.anchor.y() <= bottomLine(front));
                QCOMPARE(mark.box.top(), mark.anchor.y() + 20);
                QVERIFY(mark.box.top() > bottomLine(front));
            }
            // The connecting line ends at the edge of the box that faces the bar: the lower one
            // above an upright bar, the upper one below a hanging bar.
            QCOMPARE(
                mark.line.p2(),
                QPoint(mark.anchor.x(), scores[i] >= 0 ? bottomLine(mark.box) : mark.box.top()));
            // Room was made for every mark: none leaves the plot area.
            QVERIFY2(g.box.plot.contains(mark.box), qPrintable(mark.text));
        }
    }
}

void TestChartGeometry::legendKeepsAllRows_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("shrunk");
    // From a tenth of the height down to the lower margin, 393 pixels leave 377 - 39 = 338 for the
    // legend, while 250 leave 240 - 25 = 215, less than 11 for each of the 20 rows.
    QTest::newRow("room for natural rows") << QSize(817, 393) << false;
    QTest::newRow("too short: rows shrink") << QSize(817, 250) << true;
}

void TestChartGeometry::legendKeepsAllRows()
{
    QFETCH(QSize, size);
    QFETCH(bool, shrunk);
    const QList<BarPoint> points = pointsScoring(VariedScores);
    const ChartGeometry g = computeChartGeometry(size, points);
    const int textHeight = QFontMetrics(chartTextFont()).height();
    QVERIFY(g.legend);
    const ChartGeometry::Legend &legend = *g.legend;

    QCOMPARE(legend.rows.size(), 20);
    // Taken from the first row as the measure for the others: all rows must be equally high and
    // follow one another without gaps, shrunk or not.
    const int rowHeight = legend.rows.first().text.height();
    QCOMPARE(rowHeight < textHeight, shrunk);
    // The shadow lies lower than the frame, so it is the shadow that has to respect the lower
    // margin.
    QVERIFY(bottomLine(legend.shadow) <= size.height() - qRound(size.height() * 0.04));
    for (qsizetype i = 0; i < legend.rows.size(); ++i) {
        const ChartGeometry::LegendRow &row = legend.rows[i];
        // The score comes before the category's label, which itself starts with the number in
        // brackets: category 1 with 5 points begins "5 (1) ".
        QCOMPARE(row.caption,
                 u"%1 %2"_s.arg(VariedScores[i]).arg(categoryByNumber(int(i) + 1).label));
        QCOMPARE(row.color, points[i].color);
        QCOMPARE(row.text.height(), rowHeight);
        if (i > 0)
            QCOMPARE(row.text.top(), legend.rows[i - 1].text.top() + rowHeight);
        QVERIFY(legend.frame.contains(row.text));
        QVERIFY(legend.frame.contains(row.square));
        // The colour square stays left of its caption and within the height of its row, so it
        // cannot run into the next row's square even when rows shrink.
        QVERIFY(rightLine(row.square) < row.text.left());
        QVERIFY(row.square.top() >= row.text.top());
        QVERIFY(bottomLine(row.square) <= bottomLine(row.text));
        // Shrinking affects the height alone; the width must still hold the full caption in the
        // normal chart font.
        QVERIFY(QFontMetrics(chartTextFont()).horizontalAdvance(row.caption) <= row.text.width());
    }
}

// Font metrics need a GUI application object, which this macro creates before the tests run.
QTEST_MAIN(TestChartGeometry)
#include "tst_chartgeometry.moc"
