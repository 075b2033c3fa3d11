/*
 * Checks the printed results page in three ways: by the geometry that layoutResultsPage() reports,
 * by the pixels that drawResultsPage() leaves on an image, and by the text read back from a PDF.
 * The image tests compute the layout again for the same sheet and scores and use its rectangles to
 * find where things should have been drawn. Layout rectangles are in unscaled coordinates, and
 * onPage() takes them to the sheet before they are compared with margins or pixels. The PDF test
 * depends on the poppler tools and is skipped without them.
 */
#include "categories.h"
#include "categoryscores.h"
#include "contacts.h"
#include "pagesetup.h"
#include "pixels.h"
#include "proftestapplication.h"
#include "resultspage.h"
#include "testmain.h"

#include <QDate>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

constexpr double UnitsPerInch = 96;
constexpr double PointsPerInch = 72;
// 15 mm in units of 1/96 inch: 15 / 25.4 * 96 is about 56.7.
constexpr double MarginUnits = 15 / 25.4 * UnitsPerInch;
// A drawn outline reaches half a pixel past its rectangle, antialiased text a little more.
constexpr int EdgeSlack = 2;

// Page sizes come in whole points and are scaled as floating point, so fractions survive: A4 is
// 595 x 842 points, which gives about 793.3 x 1122.7 units.
QRectF sheetInUnits(QPageSize::PageSizeId id)
{
    return QRectF(QPointF(0, 0),
                  QPageSize(id).sizePoints().toSizeF() * (UnitsPerInch / PointsPerInch));
}

// Category k scores scores[k - 1].
CategoryScores withScores(const QList<int> &scores)
{
    // The list must hold at least CategoryCount scores, since it is indexed without a check;
    // shorter lists have to be padded by the caller.
    std::array<int, CategoryCount> table{};
    for (int k = 1; k <= CategoryCount; ++k)
        table[k - 1] = scores[k - 1];
    return CategoryScores(table);
}

QImage rendered(const QRectF &sheet, const CategoryScores &scores, const QDate &date)
{
    // One unit becomes one pixel, so layout rectangles taken through onPage() can be used as pixel
    // positions.
    QImage image(sheet.size().toSize(), QImage::Format_RGB32);
    // A new QImage has undefined contents; without the fill, markedBounds() would take leftover
    // memory for drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    drawResultsPage(painter, sheet, scores, date);
    return image;
}

// The smallest rectangle around the differing pixels, or an empty one if there are none. Both
// images must have the same size, because the loops follow the first one.
QRect boundsOfDifference(const QImage &a, const QImage &b)
{
    QRect bounds;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

QRect markedBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The comparison with white is exact, so the faintest antialiased pixel widens the
            // bounds; EdgeSlack makes up for that in the test.
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

constexpr int ToolTimeoutMs = 20000;

// One run of text in a PDF, as poppler reads it back.
struct TextRun
{
    QString text;
    bool bold = false;
};

// The page drawn into the PDF document that goes to the print system.
QString writePdf(const QString &folder, const CategoryScores &scores, const QDate &date)
{
    // Returns the path of the written file, or an empty string if rendering, opening or writing
    // fails.
    const std::optional<QByteArray> pdf = renderPdf(
        QString(), QPageSize(QPageSize::A4), [&](QPainter &painter, const QRectF &page) {
            drawResultsPage(painter, page, scores, date);
        });
    const QString path = folder + u"/page.pdf"_s;
    QFile file(path);
    if (!pdf || !file.open(QIODevice::WriteOnly) || file.write(*pdf) != pdf->size())
        return {};
    // The file is closed and flushed as it goes out of scope here, so a tool started by the caller
    // finds the complete document.
    return path;
}

QByteArray runTool(const QString &name, const QStringList &arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(name), arguments);
    // A tool that cannot start, runs past the timeout or exits with an error gives empty output,
    // which callers meet as missing text.
    if (!process.waitForFinished(ToolTimeoutMs) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// The text runs in reading order; poppler marks those in a bold face.
QList<TextRun> textRuns(const QString &pdf)
{
    QXmlStreamReader xml(runTool(u"pdftohtml"_s, {u"-xml"_s, u"-i"_s, u"-q"_s, u"-stdout"_s, pdf}));
    QList<TextRun> runs;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"text")
            continue;
        TextRun run;
        // Reads up to the end tag that matches this text element. In <text><b>x</b></text> the
        // depth goes 1, 2, 1, 0; the check for the end of input stops the loop on truncated
        // output.
        for (int depth = 1; depth > 0 && !xml.atEnd();) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                ++depth;
                // One bold element anywhere inside marks the whole run as bold.
                run.bold = run.bold || xml.name() == u"b";
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            case QXmlStreamReader::Characters:
                run.text += xml.text();
                break;
            default:
                break;
            }
        }
        runs.append(run);
    }
    return runs;
}

// Joins the runs of the wanted weight, or all runs if no weight is given. Simplifying the white
// space lets a line that was wrapped over several runs be found as one string.
QString joined(const QList<TextRun> &runs, std::optional<bool> bold = std::nullopt)
{
    QStringList texts;
    for (const TextRun &run : runs) {
        if (!bold || run.bold == *bold)
            texts.append(run.text);
    }
    return texts.join(u' ').simplified();
}

} // namespace

class TstResultsPage : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void boldRows_data();
    void boldRows();
    void drawingStaysInsideTheMargins_data();
    void drawingStaysInsideTheMargins();
    void dateIsPrintedBelowTheText();
    void printedText();
};

void TstResultsPage::layout_data()
{
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<bool>("shrunk");
    QTest::newRow("A4") << QPageSize::A4 << false;
    QTest::newRow("Letter") << QPageSize::Letter << false;
    QTest::newRow("A5, too small for the nominal sizes") << QPageSize::A5 << true;
}

void TstResultsPage::layout()
{
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(bool, shrunk);
    const QRectF sheet = sheetInUnits(paper);
    QList<int> scores;
    // Since 7 and 23 have no common factor, the scores all differ. They run from -4 (category 10)
    // to 17 (category 13), so there are bars on both sides of zero and no ties.
    for (int k = 1; k <= CategoryCount; ++k)
        scores.append((k * 7) % 23 - 5);
    const ResultsPageLayout layout = layoutResultsPage(sheet, withScores(scores));

    QCOMPARE(layout.content, sheet.adjusted(MarginUnits, MarginUnits, -MarginUnits, -MarginUnits));
    QCOMPARE(layout.scale < 1, shrunk);
    // The chart spans the column; everything fits inside the margins.
    QCOMPARE(layout.onPage(QRectF(layout.chart)).left(), layout.content.left());
    QVERIFY(qAbs(layout.onPage(QRectF(layout.chart)).width() - layout.content.width()) < 1);
    // The rectangle has no width; it serves to carry the layout's lower end through the scaling
    // onto the page.
    QVERIFY(layout.onPage(QRectF(0, 0, 0, layout.bottom())).bottom() <= layout.content.bottom());

    // Ranked rows, the three best bold (the scores differ), one under another
    // below the chart.
    QCOMPARE(layout.rows.size(), CategoryCount);
    const QList<int> ranking = rankedCategories(withScores(scores));
    // Holds the lower edge of what came before: first the chart, then each row in turn, and after
    // the loop the last row.
    double top = layout.chart.bottom();
    for (qsizetype i = 0; i < layout.rows.size(); ++i) {
        const ResultsPageLayout::Row &row = layout.rows[i];
        QCOMPARE(row.category, ranking[i]);
        QCOMPARE(row.score, scores[row.category - 1]);
        QCOMPARE(row.bold, i < 3);
        QVERIFY(row.lineCell.top() >= top);
        QVERIFY(row.scoreCell.right() < row.lineCell.left());
        QVERIFY(row.lineCell.height() > 0);
        top = row.lineCell.bottom();
    }
    QVERIFY(layout.congratulation.top() > top);
    QVERIFY(layout.date.top() >= layout.congratulation.bottom());
}

void TstResultsPage::boldRows_data()
{
    QTest::addColumn<QList<int>>("best"); // the scores of categories 1, 2, ...; the others 0
    QTest::addColumn<QList<int>>("bold"); // the categories in bold
    // A category is bold if its score reaches the third best, counted with repeats. For 15, 14,
    // 13, 13, 10 that is 13, so the tie makes four bold rows.
    QTest::newRow("three best apart") << QList<int>{15, 14, 13, 10} << QList<int>{1, 2, 3};
    QTest::newRow("tie at the third place")
        << QList<int>{15, 14, 13, 13, 10} << QList<int>{1, 2, 3, 4};
    QTest::newRow("tie at the second place") << QList<int>{15, 14, 14, 10} << QList<int>{1, 2, 3};
    QTest::newRow("four at the top") << QList<int>{20, 20, 20, 20, 5} << QList<int>{1, 2, 3, 4};
    QTest::newRow("tie at the top, then at the third place")
        << QList<int>{30, 30, 10, 10, 10, 9} << QList<int>{1, 2, 3, 4, 5};
    // Gives a score for every category, because boldRows() fills up with zeros, which would
    // outrank these. The third best is -2, so only category 20 with -3 stays regular.
    QTest::newRow("best scores below zero")
        << QList<int>{-1, -1, -2, -2, -2, -2, -2, -2, -2, -2,
                      -2, -2, -2, -2, -2, -2, -2, -2, -2, -3}
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    QList<int> all(CategoryCount);
    std::iota(all.begin(), all.end(), 1);
    QTest::newRow("all equal") << QList<int>(CategoryCount, 7) << all;
}

// Every category that shares one of the three best scores is bold, so that
// a tie never reads as a preference.
void TstResultsPage::boldRows()
{
    QFETCH(QList<int>, best);
    QFETCH(QList<int>, bold);
    QList<int> scores = best;
    scores.resize(CategoryCount, 0);
    const ResultsPageLayout layout
        = layoutResultsPage(sheetInUnits(QPageSize::A4), withScores(scores));
    QList<int> shownBold;
    for (const ResultsPageLayout::Row &row : layout.rows) {
        if (row.bold)
            shownBold.append(row.category);
    }
    // The rows come in order of rank, while the expected list is in order of category number.
    std::sort(shownBold.begin(), shownBold.end());
    QCOMPARE(shownBold, bold);
}

void TstResultsPage::drawingStaysInsideTheMargins_data()
{
    layout_data();
}

void TstResultsPage::drawingStaysInsideTheMargins()
{
    QFETCH(QPageSize::PageSizeId, paper);
    const QRectF sheet = sheetInUnits(paper);
    QList<int> scores;
    // Odd categories get 29 down to 11, even ones -2 down to -20.
    for (int k = 1; k <= CategoryCount; ++k)
        scores.append(k % 2 ? 30 - k : -k); // long bars both ways, marks far out
    const ResultsPageLayout layout = layoutResultsPage(sheet, withScores(scores));
    const QImage image = rendered(sheet, withScores(scores), QDate(2026, 12, 22));

    const QRect content
        = layout.content.toAlignedRect().adjusted(-EdgeSlack, -EdgeSlack, EdgeSlack, EdgeSlack);
    const QRect marked = markedBounds(image);
    // A blank page fails here as well, because a QRect does not contain a null rectangle.
    QVERIFY2(content.contains(marked),
             qPrintable(u"drawn %1,%2 %3x%4"_s.arg(marked.x())
                            .arg(marked.y())
                            .arg(marked.width())
                            .arg(marked.height())));
    // The margin check alone would pass if a text were left out, so each cell must also show ink.
    for (const ResultsPageLayout::Row &row : layout.rows) {
        QVERIFY(inkPixels(image, layout.onPage(row.scoreCell).toAlignedRect()) > 0);
        QVERIFY(inkPixels(image, layout.onPage(row.lineCell).toAlignedRect()) > 0);
    }
    QVERIFY(inkPixels(image, layout.onPage(layout.congratulation).toAlignedRect()) > 0);
}

void TstResultsPage::dateIsPrintedBelowTheText()
{
    const QRectF sheet = sheetInUnits(QPageSize::A4);
    const CategoryScores scores = withScores(QList<int>(CategoryCount, 7));
    const ResultsPageLayout layout = layoutResultsPage(sheet, scores);
    // The two pages differ in nothing but the date, so the changed pixels show where it is drawn.
    // The dates differ in day, month and year.
    const QRect difference = boundsOfDifference(rendered(sheet, scores, QDate(2026, 12, 22)),
                                                rendered(sheet, scores, QDate(2027, 1, 5)));
    QVERIFY(!difference.isEmpty());
    const QRect date = layout.onPage(layout.date)
                           .toAlignedRect()
                           .adjusted(-EdgeSlack, -EdgeSlack, EdgeSlack, EdgeSlack);
    QVERIFY(date.contains(difference));
}

void TstResultsPage::printedText()
{
    for (const QString &tool : {u"pdftotext"_s, u"pdftohtml"_s}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(tool + u" (poppler-utils) is not installed"_s));
    }
    QList<int> scores(CategoryCount, 0);
    scores[6] = 30; // 7
    scores[1] = 12; // 2
    scores[3] = 12; // 4
    scores[16] = 12; // 17, as high as the second and third: fourth, and bold too
    scores[19] = -20; // 20
    scores[0] = -3; // 1
    // Falling scores, with equal ones in order of category number: 30 for 7, 12 for 2, 4 and 17,
    // then the zeros, -3 for 1 and -20 for 20.
    const QList<int> order{7, 2, 4, 17, 3, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 1, 20};

    // The folder is deleted with its contents when the test returns, so both tools have to read
    // the PDF before then.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString pdf = writePdf(folder.path(), withScores(scores), QDate(2026, 12, 22));
    QVERIFY(!pdf.isEmpty());
    const QString text
        = QString::fromUtf8(runTool(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s})).simplified();
    QVERIFY(!text.isEmpty());

    // The rows one after another, each its score and then its category's line.
    qsizetype at = 0;
    // Each search starts where the previous match ended, so a row printed out of order is not
    // found.
    for (int k : order) {
        const QString row = QString::number(scores[k - 1]) + u' '
            + categoryByNumber(k).line.toString().simplified();
        const qsizetype found = text.indexOf(row, at);
        QVERIFY2(found >= 0,
                 qPrintable(u"category %1 is not printed as \"%2\" after %3 in:\n%4"_s.arg(k)
                                .arg(row)
                                .arg(at)
                                .arg(text)));
        at = found + row.size();
    }
    // Then the congratulation with the contacts, and the date.
    for (const QString &part :
         {u"поздравляют Вас с окончанием тестирования"_s, ContactTelephone.toString(),
          ContactEmail.toString(), u"22 декабря 2026 г."_s}) {
        const qsizetype found = text.indexOf(part, at);
        QVERIFY2(found >= 0, qPrintable(part));
        at = found + part.size();
    }

    // The rows of the three best scores in bold, the tie for the third place
    // with them, and no other row.
    const QList<TextRun> runs = textRuns(pdf);
    const QString bold = joined(runs, true);
    const QString regular = joined(runs, false);
    // The first four rows must be among the bold runs and the rest among the regular ones. The
    // second check rejects a line that appears in both weights, which the first would let through.
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QString line = categoryByNumber(order[i]).line.toString().simplified();
        QVERIFY2((i < 4 ? bold : regular).contains(line),
                 qPrintable(u"row %1, category %2"_s.arg(i + 1).arg(order[i])));
        QVERIFY2(!(i < 4 ? regular : bold).contains(line),
                 qPrintable(u"row %1, category %2"_s.arg(i + 1).arg(order[i])));
    }
}

PROFTEST_TEST_MAIN(TstResultsPage)

#include "tst_resultspage.moc"
