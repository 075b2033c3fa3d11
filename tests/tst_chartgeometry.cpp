#include "categories.h"
#include "chartgeometry.h"

#include <QFontMetrics>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QList<int> VariedScores
    = {12, -3, 0, 25, 7, -14, 30, 5, 18, -20, 9, 2, 15, 0, -7, 22, 11, 4, 27, 1};

// Category k gets X value k, as the results window adds them.
QList<BarPoint> categoryPoints(const QList<int> &scores)
{
    QList<BarPoint> points;
    for (qsizetype i = 0; i < scores.size(); ++i) {
        const Category &category = Categories[i % Categories.size()];
        points << BarPoint{double(i + 1), double(scores[i]), category.label.toString(),
                           QColor(QRgb(category.colour))};
    }
    return points;
}

int rightLine(const QRect &r)
{
    return r.left() + r.width();
}

int bottomLine(const QRect &r)
{
    return r.top() + r.height();
}

// The pixels that a rectangle's outline encloses, the outline included.
QRect lines(const QRect &r)
{
    return QRect(r.topLeft(), QPoint(rightLine(r), bottomLine(r)));
}

double centreX(const QRect &r)
{
    return r.left() + r.width() / 2.0;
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
    void marksSitBeyondBarEnds_data();
    void marksSitBeyondBarEnds();
    void legendKeepsAllRows_data();
    void legendKeepsAllRows();
};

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

void TestChartGeometry::layoutWithLegend_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("bar");
    QTest::newRow("window layout 817x393") << QSize(817, 393) << 27 << 20;
    QTest::newRow("maximised 1920x1080") << QSize(1920, 1080) << 75 << 54;
}

void TestChartGeometry::layoutWithLegend()
{
    QFETCH(QSize, size);
    QFETCH(int, slot);
    QFETCH(int, bar);
    const int marginX = qRound(size.width() * 0.03);
    const int marginY = qRound(size.height() * 0.04);
    // Given in reverse: the chart orders them by X.
    QList<BarPoint> points = categoryPoints(VariedScores);
    std::reverse(points.begin(), points.end());
    const ChartGeometry g = computeChartGeometry(size, points);

    QCOMPARE(g.panel, QRect(QPoint(0, 0), size));

    QVERIFY(g.hasLegend);
    QCOMPARE(g.legend.top(), qRound(size.height() * 0.10));
    QCOMPARE(rightLine(g.legend), size.width() - marginX);
    QCOMPARE(g.legendShadow, g.legend.translated(3, 3));

    QCOMPARE(g.plot.left(), marginX);
    QCOMPARE(bottomLine(g.plot), size.height() - marginY);
    const int gap = g.legend.left() - rightLine(g.plot);
    QVERIFY2(qAbs(gap - 0.03 * g.plot.width()) <= 1, qPrintable(QString::number(gap)));

    QCOMPARE(g.title.top(), marginY);
    QCOMPARE(g.plot.top(), bottomLine(g.title) + 5);
    QCOMPARE(centreX(g.title), centreX(g.plot));
    QCOMPARE(g.title.height(), QFontMetrics(chartTitleFont()).height());

    // The 3D box: the front and its depth fill the plot area ...
    QCOMPARE(g.depth, qRound(g.plot.width() * 0.015));
    QCOMPARE(g.front,
             QRect(g.plot.left(), g.plot.top() + g.depth, g.plot.width() - g.depth,
                   g.plot.height() - g.depth));
    // ... and are drawn 2 % larger about the plot area's centre.
    const double cx = centreX(g.plot);
    const double cy = g.plot.top() + g.plot.height() / 2.0;
    QVERIFY(qAbs(g.frontFace.left() - (cx - 1.02 * (cx - g.front.left()))) <= 0.5);
    QVERIFY(qAbs(rightLine(g.frontFace) - (cx + 1.02 * (rightLine(g.front) - cx))) <= 0.5);
    QVERIFY(qAbs(g.frontFace.top() - (cy - 1.02 * (cy - g.front.top()))) <= 0.5);
    QVERIFY(qAbs(bottomLine(g.frontFace) - (cy + 1.02 * (bottomLine(g.front) - cy))) <= 0.5);
    QCOMPARE(g.drawnDepth, qRound(g.depth * 1.02));
    const int d = g.drawnDepth;
    QCOMPARE(g.backWall.boundingRect().topLeft(), g.frontFace.topLeft() + QPoint(d, -d));
    QCOMPARE(g.leftWall.boundingRect(),
             QRect(QPoint(g.frontFace.left(), g.frontFace.top() - d),
                   QPoint(g.frontFace.left() + d, bottomLine(g.frontFace))));
    QCOMPARE(g.floor.boundingRect(),
             QRect(QPoint(g.frontFace.left(), bottomLine(g.frontFace) - d),
                   QPoint(rightLine(g.frontFace) + d, bottomLine(g.frontFace))));

    // 20 bars in 21 slots of whole pixels.
    QCOMPARE(g.slotWidth, g.plot.width() / 21);
    QCOMPARE(g.slotWidth, slot);
    QCOMPARE(g.barWidth, bar);
    QCOMPARE(g.barWidth % 2, 0);
    QCOMPARE(g.drawnBarWidth, qRound(g.barWidth * 1.02));

    QCOMPARE(g.bars.size(), 20);
    QList<int> steps;
    for (qsizetype i = 0; i < g.bars.size(); ++i) {
        const ChartGeometry::Bar &bar = g.bars[i];
        QCOMPARE(bar.frontColour, QColor(QRgb(Categories[i].colour)));
        QCOMPARE(bar.front.width(), g.drawnBarWidth);
        if (i > 0)
            steps << bar.front.left() - g.bars[i - 1].front.left();
    }
    const auto [minStep, maxStep] = std::minmax_element(steps.cbegin(), steps.cend());
    QVERIFY(*minStep > g.drawnBarWidth);
    QVERIFY2(*maxStep - *minStep <= 1, "bars evenly spaced");
    // One bar width of margin at both ends of the front.
    const int leftMargin = g.bars.first().front.left() - g.frontFace.left();
    const int rightMargin = rightLine(g.frontFace) - rightLine(g.bars.last().front);
    QVERIFY2(qAbs(leftMargin - g.drawnBarWidth) <= 1, qPrintable(QString::number(leftMargin)));
    QVERIFY2(qAbs(rightMargin - g.drawnBarWidth) <= 1, qPrintable(QString::number(rightMargin)));
}

void TestChartGeometry::emptySeriesHasNoLegend_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("window layout 817x393") << QSize(817, 393);
    QTest::newRow("maximised 1920x1080") << QSize(1920, 1080);
}

void TestChartGeometry::emptySeriesHasNoLegend()
{
    QFETCH(QSize, size);
    const int marginX = qRound(size.width() * 0.03);
    const ChartGeometry empty = computeChartGeometry(size, {});
    const ChartGeometry filled = computeChartGeometry(size, categoryPoints(VariedScores));

    QVERIFY(!empty.hasLegend);
    QVERIFY(empty.legendRows.isEmpty());
    QVERIFY(empty.bars.isEmpty());
    QVERIFY(empty.marks.isEmpty());
    QCOMPARE(empty.plot.left(), marginX);
    QCOMPARE(rightLine(empty.plot), size.width() - marginX);
    QVERIFY(empty.plot.width() > filled.plot.width());
    // The title moves left once the legend takes the right-hand side.
    QCOMPARE(centreX(empty.title), centreX(empty.plot));
    QVERIFY(centreX(filled.title) < centreX(empty.title));
    QCOMPARE(empty.plot.top(), filled.plot.top());
}

void TestChartGeometry::barsFollowScores_data()
{
    QTest::addColumn<QList<int>>("scores");
    QTest::newRow("varied") << VariedScores;
    QTest::newRow("all positive") << QList<int>{3, 30, 1, 17};
    QTest::newRow("all negative") << QList<int>{-1, -20, -8};
    QTest::newRow("all zero") << QList<int>(20, 0);
}

void TestChartGeometry::barsFollowScores()
{
    QFETCH(QList<int>, scores);
    const ChartGeometry g = computeChartGeometry({817, 393}, categoryPoints(scores));
    const bool anyNegative
        = std::any_of(scores.cbegin(), scores.cend(), [](int score) { return score < 0; });
    const int zeroRow = qRound(g.yToPixel(0));
    // With nothing below zero the bars stand on the floor.
    if (!anyNegative)
        QCOMPARE(zeroRow, bottomLine(g.frontFace));

    // Heights in proportion to the scores.
    int maxScore = 1;
    int tallest = 0;
    for (qsizetype i = 0; i < scores.size(); ++i) {
        maxScore = std::max(maxScore, qAbs(scores[i]));
        tallest = std::max(tallest, g.bars[i].front.height());
    }
    const double pixelsPerPoint = double(tallest) / maxScore;
    const int d = g.drawnDepth;
    for (qsizetype i = 0; i < scores.size(); ++i) {
        const ChartGeometry::Bar &bar = g.bars[i];
        const int score = scores[i];
        if (score >= 0)
            QCOMPARE(bottomLine(bar.front), zeroRow);
        else
            QCOMPARE(bar.front.top(), zeroRow);
        QVERIFY(qAbs(bar.front.height() - qAbs(score) * pixelsPerPoint) <= 1);

        // Full depth: the side and the top go back d pixels up and to the right.
        const int left = bar.front.left();
        const int right = rightLine(bar.front);
        QCOMPARE(
            bar.side.boundingRect(),
            QRect(QPoint(right, bar.front.top() - d), QPoint(right + d, bottomLine(bar.front))));
        QCOMPARE(bar.top.boundingRect(),
                 QRect(QPoint(left, bar.front.top() - d), QPoint(right + d, bar.front.top())));

        const QColor c = bar.frontColour;
        QCOMPARE(bar.sideColour,
                 QColor(std::max(c.red() - 128, 0), std::max(c.green() - 128, 0),
                        std::max(c.blue() - 128, 0)));
        QCOMPARE(bar.topColour,
                 QColor(std::max(c.red() - 64, 0), std::max(c.green() - 64, 0),
                        std::max(c.blue() - 64, 0)));

        const QRect extent = lines(bar.front).united(bar.top.boundingRect());
        QVERIFY(g.backWall.boundingRect().united(lines(g.frontFace)).contains(extent));
    }
}

void TestChartGeometry::marksSitBeyondBarEnds_data()
{
    barsFollowScores_data();
    QTest::newRow("one point") << QList<int>{5};
}

void TestChartGeometry::marksSitBeyondBarEnds()
{
    QFETCH(QList<int>, scores);
    for (const QSize size : {QSize(817, 393), QSize(1920, 1080)}) {
        const ChartGeometry g = computeChartGeometry(size, categoryPoints(scores));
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
            QVERIFY(mark.anchor.x() < rightLine(front) + g.drawnDepth);
            QVERIFY(qAbs(centreX(mark.box) - mark.anchor.x()) <= 1);
            QCOMPARE(mark.line.p1(), mark.anchor);
            if (scores[i] >= 0) {
                QVERIFY(mark.anchor.y() < front.top());
                QCOMPARE(bottomLine(mark.box), mark.anchor.y() - 20);
            } else {
                QVERIFY(mark.anchor.y() <= bottomLine(front));
                QCOMPARE(mark.box.top(), mark.anchor.y() + 20);
                QVERIFY(mark.box.top() > bottomLine(front));
            }
            QCOMPARE(
                mark.line.p2(),
                QPoint(mark.anchor.x(), scores[i] >= 0 ? bottomLine(mark.box) : mark.box.top()));
            // Room was made for every mark: none leaves the plot area.
            QVERIFY2(g.plot.contains(mark.box), qPrintable(mark.text));
        }
    }
}

void TestChartGeometry::legendKeepsAllRows_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("shrunk");
    QTest::newRow("room for natural rows") << QSize(817, 393) << false;
    QTest::newRow("too short: rows shrink") << QSize(817, 250) << true;
}

void TestChartGeometry::legendKeepsAllRows()
{
    QFETCH(QSize, size);
    QFETCH(bool, shrunk);
    const QList<BarPoint> points = categoryPoints(VariedScores);
    const ChartGeometry g = computeChartGeometry(size, points);
    const int textHeight = QFontMetrics(chartTextFont()).height();

    QCOMPARE(g.legendRows.size(), 20);
    QCOMPARE(g.legendRowHeight < textHeight, shrunk);
    QVERIFY(bottomLine(g.legendShadow) <= size.height() - qRound(size.height() * 0.04));
    for (qsizetype i = 0; i < g.legendRows.size(); ++i) {
        const ChartGeometry::LegendRow &row = g.legendRows[i];
        QCOMPARE(row.caption, u"%1 %2"_s.arg(VariedScores[i]).arg(points[i].label));
        QCOMPARE(row.colour, points[i].colour);
        QCOMPARE(row.text.height(), g.legendRowHeight);
        if (i > 0)
            QCOMPARE(row.text.top(), g.legendRows[i - 1].text.top() + g.legendRowHeight);
        QVERIFY(g.legend.contains(row.text));
        QVERIFY(g.legend.contains(row.square));
        QVERIFY(rightLine(row.square) < row.text.left());
        QVERIFY(row.square.top() >= row.text.top());
        QVERIFY(bottomLine(row.square) <= bottomLine(row.text));
        QVERIFY(QFontMetrics(chartTextFont()).horizontalAdvance(row.caption) <= row.text.width());
    }
}

QTEST_MAIN(TestChartGeometry)
#include "tst_chartgeometry.moc"
