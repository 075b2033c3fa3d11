#include "categories.h"
#include "categoryscores.h"
#include "contacts.h"
#include "pagesetup.h"
#include "pixels.h"
#include "proftestapplication.h"
#include "questionnaire.h"
#include "resultspage.h"
#include "testmain.h"

#include <QDateTime>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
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
constexpr double MarginUnits = 15 / 25.4 * UnitsPerInch;
// A drawn outline reaches half a pixel past its rectangle, antialiased text a little more.
constexpr int EdgeSlack = 2;
constexpr double MillimetresPerInch = 25.4;

const QDateTime Completed(QDate(2026, 12, 22), QTime(9, 40));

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

// The page as drawn at dpi dots per inch.
QImage rendered(const QRectF &sheet, const CategoryScores &scores, const QDateTime &completedAt,
                double dpi = UnitsPerInch)
{
    QImage image((sheet.size() * (dpi / UnitsPerInch)).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(dpi / UnitsPerInch, dpi / UnitsPerInch);
    drawResultsPage(painter, sheet, scores, completedAt);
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
QString writePdf(const QString &folder, const CategoryScores &scores, const QDateTime &completedAt)
{
    const std::optional<QByteArray> pdf = renderPdf(
        QString(), QPageSize(QPageSize::A4), [&](QPainter &painter, const QRectF &page) {
            drawResultsPage(painter, page, scores, completedAt);
        });
    const QString path = folder + u"/page.pdf"_s;
    QFile file(path);
    if (!pdf || !file.open(QIODevice::WriteOnly) || file.write(*pdf) != pdf->size())
        return {};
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
    void nameLine_data();
    void nameLine();
    void printedText();
    void places_data();
    void places();
    void completionTime_data();
    void completionTime();
};

void TstResultsPage::layout_data()
{
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<QList<int>>("scores"); // of categories 1, 2, ...
    QTest::addColumn<bool>("shrunk");
    QList<int> varied;
    for (int k = 1; k <= CategoryCount; ++k)
        varied.append((k * 7) % 23 - 5);
    // Every line in bold, the widest it can be: the most lines wrap.
    const QList<int> allEqual(CategoryCount, 7);
    QTest::newRow("A4") << QPageSize::A4 << varied << false;
    QTest::newRow("Letter") << QPageSize::Letter << varied << false;
    QTest::newRow("A5, too small for the nominal sizes") << QPageSize::A5 << varied << true;
    QTest::newRow("A4, every line bold") << QPageSize::A4 << allEqual << false;
    QTest::newRow("Letter, every line bold") << QPageSize::Letter << allEqual << false;
    QTest::newRow("A5, every line bold") << QPageSize::A5 << allEqual << true;
}

void TstResultsPage::layout()
{
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(QList<int>, scores);
    QFETCH(bool, shrunk);
    const QRectF sheet = sheetInUnits(paper);
    const ResultsPageLayout layout = layoutResultsPage(sheet, withScores(scores));

    QCOMPARE(layout.content, sheet.adjusted(MarginUnits, MarginUnits, -MarginUnits, -MarginUnits));
    QCOMPARE(layout.scale < 1, shrunk);
    // The chart spans the column; everything fits inside the margins.
    QCOMPARE(layout.onPage(QRectF(layout.chart)).left(), layout.content.left());
    QVERIFY(qAbs(layout.onPage(QRectF(layout.chart)).width() - layout.content.width()) < 1);
    QVERIFY(layout.onPage(QRectF(0, 0, 0, layout.bottom())).bottom() <= layout.content.bottom());
    // Shrunk no more than it must be: a larger page would not fit, and what
    // is left at the bottom is less than would hold two more lines of text.
    if (shrunk)
        QVERIFY(layout.onPage(QRectF(0, 0, 0, layout.bottom())).bottom() > layout.content.bottom()
                    - 2 * QFontMetricsF(resultsPageFont()).lineSpacing() * layout.scale);

    // The name line at the top, then the chart, the header and the ranked
    // rows, one under another.
    QCOMPARE(layout.name.rule.y1(), layout.schoolClass.rule.y1());
    QVERIFY(layout.name.label.right() < layout.name.rule.x1());
    QVERIFY(layout.name.rule.x2() < layout.schoolClass.label.left());
    QVERIFY(layout.schoolClass.label.right() < layout.schoolClass.rule.x1());
    QVERIFY(layout.name.label.top() >= 0);
    QVERIFY(layout.chart.top() > layout.name.rule.y1());
    QVERIFY(layout.chart.top() > layout.name.label.bottom());
    for (const QRectF &header : {layout.placeHeader, layout.scoreHeader, layout.lineHeader})
        QVERIFY(header.top() >= layout.chart.bottom());
    QVERIFY(layout.placeHeader.right() < layout.scoreHeader.left());
    QVERIFY(layout.scoreHeader.right() < layout.lineHeader.left());

    QCOMPARE(layout.rows.size(), CategoryCount);
    const QList<int> ranking = rankedCategories(withScores(scores));
    double top = layout.lineHeader.bottom();
    for (qsizetype i = 0; i < layout.rows.size(); ++i) {
        const ResultsPageLayout::Row &row = layout.rows[i];
        QCOMPARE(row.category, ranking[i]);
        QCOMPARE(row.score, scores[row.category - 1]);
        QVERIFY(row.lineCell.top() >= top);
        // Each column under its header.
        QCOMPARE(row.placeCell.right(), layout.placeHeader.right());
        QCOMPARE(row.scoreCell.right(), layout.scoreHeader.right());
        QCOMPARE(row.lineCell.left(), layout.lineHeader.left());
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
    for (int k = 1; k <= CategoryCount; ++k)
        scores.append(k % 2 ? 30 - k : -k); // long bars both ways, marks far out
    const ResultsPageLayout layout = layoutResultsPage(sheet, withScores(scores));
    const QImage image = rendered(sheet, withScores(scores), Completed);

    const QRect content
        = layout.content.toAlignedRect().adjusted(-EdgeSlack, -EdgeSlack, EdgeSlack, EdgeSlack);
    const QRect marked = markedBounds(image);
    QVERIFY2(content.contains(marked),
             qPrintable(u"drawn %1,%2 %3x%4"_s.arg(marked.x())
                            .arg(marked.y())
                            .arg(marked.width())
                            .arg(marked.height())));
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
    const QRect difference
        = boundsOfDifference(rendered(sheet, scores, Completed),
                             rendered(sheet, scores, QDateTime(QDate(2027, 1, 5), QTime(15, 12))));
    QVERIFY(!difference.isEmpty());
    const QRect date = layout.onPage(layout.date)
                           .toAlignedRect()
                           .adjusted(-EdgeSlack, -EdgeSlack, EdgeSlack, EdgeSlack);
    QVERIFY(date.contains(difference));
}

// Runs of near-black pixels at least minimumLength long in the rows
// top..bottom, merged where they lie one under another: the rules drawn
// there, each with its thickness in rows.
struct Rule
{
    int left = 0;
    int right = 0;
    int top = 0;
    int rows = 0;
};

QList<Rule> blackRules(const QImage &image, int top, int bottom, int minimumLength)
{
    constexpr int BlackLevel = 64;
    QList<Rule> rules;
    for (int y = qMax(top, 0); y <= qMin(bottom, image.height() - 1); ++y) {
        int start = -1;
        for (int x = 0; x <= image.width(); ++x) {
            if (x < image.width() && qGray(image.pixel(x, y)) < BlackLevel) {
                if (start < 0)
                    start = x;
                continue;
            }
            if (start >= 0 && x - start >= minimumLength) {
                const auto same = std::find_if(rules.begin(), rules.end(), [&](const Rule &rule) {
                    return qAbs(rule.left - start) <= 1 && qAbs(rule.right - (x - 1)) <= 1
                        && rule.top + rule.rows >= y;
                });
                if (same == rules.end())
                    rules.append({start, x - 1, y, 1});
                else
                    ++same->rows;
            }
            start = -1;
        }
    }
    return rules;
}

void TstResultsPage::nameLine_data()
{
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    // The shortest rules a pupil can write on.
    QTest::addColumn<double>("nameMm");
    QTest::addColumn<double>("classMm");
    QTest::newRow("A4") << QPageSize::A4 << 80.0 << 20.0;
    QTest::newRow("Letter") << QPageSize::Letter << 80.0 << 20.0;
    QTest::newRow("A5, shrunk") << QPageSize::A5 << 60.0 << 15.0;
}

// The rules for the name and the class, read back from the page drawn at
// 300 dpi: at the top, black, firm and long enough to write on.
void TstResultsPage::nameLine()
{
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(double, nameMm);
    QFETCH(double, classMm);
    constexpr double Dpi = 300;
    const auto toMm = [](double pixels) {
        return pixels / Dpi * MillimetresPerInch;
    };
    const auto toPixels = [](double mm) {
        return mm / MillimetresPerInch * Dpi;
    };
    const QRectF sheet = sheetInUnits(paper);
    // Every line in bold: the page most shrunk.
    const CategoryScores scores = withScores(QList<int>(CategoryCount, 7));
    const ResultsPageLayout layout = layoutResultsPage(sheet, scores);
    const QImage image = rendered(sheet, scores, Completed, Dpi);

    const double dotsPerUnit = Dpi / UnitsPerInch;
    const QRectF content(layout.content.topLeft() * dotsPerUnit,
                         layout.content.size() * dotsPerUnit);
    // The top of the sheet inside the margin, down to the chart.
    const int chartTop = int(layout.onPage(QRectF(layout.chart)).top() * dotsPerUnit);
    const QList<Rule> rules = blackRules(image, 0, chartTop - 1, int(toPixels(10)));
    QCOMPARE(rules.size(), 2);
    const Rule &name = rules[0].left < rules[1].left ? rules[0] : rules[1];
    const Rule &schoolClass = rules[0].left < rules[1].left ? rules[1] : rules[0];

    const double nameLength = toMm(name.right - name.left + 1);
    const double classLength = toMm(schoolClass.right - schoolClass.left + 1);
    QVERIFY2(nameLength >= nameMm, qPrintable(u"name: %1 mm"_s.arg(nameLength)));
    QVERIFY2(classLength >= classMm, qPrintable(u"class: %1 mm"_s.arg(classLength)));
    // One line, at the top of the page, inside the margins; the class after
    // the name.
    QCOMPARE(name.top, schoolClass.top);
    QVERIFY(name.top > content.top());
    QVERIFY2(toMm(name.top - content.top()) < 12,
             qPrintable(u"%1 mm below the margin"_s.arg(toMm(name.top - content.top()))));
    QVERIFY(name.left > content.left());
    QVERIFY(name.right < schoolClass.left);
    QVERIFY(schoolClass.right <= content.right() + 1);
    // Firm enough for a copier: at least a quarter of a millimetre.
    QVERIFY2(toMm(name.rows) >= 0.25, qPrintable(u"%1 mm thick"_s.arg(toMm(name.rows))));
    QCOMPARE(schoolClass.rows, name.rows);
    // Each label in front of its rule, standing on the rule's line: its ink
    // is in the 5 mm above the rule and none in the 2 mm below.
    for (const Rule *rule : {&name, &schoolClass}) {
        const int left = rule == &name ? int(content.left()) : name.right + 1;
        const QRect above(left, rule->top - int(toPixels(5)), rule->left - left, int(toPixels(5)));
        const QRect below(left, rule->top + rule->rows, rule->left - left, int(toPixels(2)));
        QVERIFY(inkPixels(image, above) > 0);
        QCOMPARE(inkPixels(image, below), 0);
    }

    // The layout, which the page checker reads, says where the rules are.
    QVERIFY(qAbs(layout.millimetresOnPage(layout.name.rule) - nameLength) < 0.3);
    QVERIFY(qAbs(layout.millimetresOnPage(layout.schoolClass.rule) - classLength) < 0.3);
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
    const QList<int> order{7, 2, 4, 17, 3, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 1, 20};
    QStringList places{u"1."_s, u"2–4."_s, u"2–4."_s, u"2–4."_s};
    while (places.size() < 18)
        places.append(u"5–18."_s);
    places += {u"19."_s, u"20."_s};

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString pdf = writePdf(folder.path(), withScores(scores), Completed);
    QVERIFY(!pdf.isEmpty());
    const QString text
        = QString::fromUtf8(runTool(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s})).simplified();
    QVERIFY(!text.isEmpty());

    // The line for the name and the class, above the chart's title; the
    // header over the ranking.
    qsizetype at = 0;
    for (const QString &part :
         {u"Фамилия, имя:"_s, u"Класс:"_s, u"Результат."_s, u"Место Баллы Направление"_s}) {
        const qsizetype found = text.indexOf(part, at);
        QVERIFY2(found >= 0, qPrintable(u"\"%1\" after %2 in:\n%3"_s.arg(part).arg(at).arg(text)));
        at = found + part.size();
    }
    // The rows one after another, each its place, its score and then its
    // category's line.
    for (qsizetype i = 0; i < order.size(); ++i) {
        const int k = order[i];
        const QString row = places[i] + u' ' + QString::number(scores[k - 1]) + u' '
            + categoryByNumber(k).line.toString().simplified();
        const qsizetype found = text.indexOf(row, at);
        QVERIFY2(found >= 0,
                 qPrintable(u"category %1 is not printed as \"%2\" after %3 in:\n%4"_s.arg(k)
                                .arg(row)
                                .arg(at)
                                .arg(text)));
        at = found + row.size();
    }
    // Then the congratulation with the contacts, and the date and time.
    for (const QString &part :
         {u"поздравляют Вас с окончанием тестирования"_s, ContactTelephone.toString(),
          ContactEmail.toString(), u"22 декабря 2026 г., 09:40"_s}) {
        const qsizetype found = text.indexOf(part, at);
        QVERIFY2(found >= 0, qPrintable(part));
        at = found + part.size();
    }

    // The rows of the three best scores in bold, the tie for the third place
    // with them, and no other row; the header and the name line are not.
    const QList<TextRun> runs = textRuns(pdf);
    const QString bold = joined(runs, true);
    const QString regular = joined(runs, false);
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QString line = categoryByNumber(order[i]).line.toString().simplified();
        QVERIFY2((i < 4 ? bold : regular).contains(line),
                 qPrintable(u"row %1, category %2"_s.arg(i + 1).arg(order[i])));
        QVERIFY2(!(i < 4 ? regular : bold).contains(line),
                 qPrintable(u"row %1, category %2"_s.arg(i + 1).arg(order[i])));
    }
    for (const QString &part : {u"Фамилия"_s, u"Класс"_s, u"Место"_s, u"Баллы"_s, u"Направление"_s})
        QVERIFY2(regular.contains(part) && !bold.contains(part), qPrintable(part));
}

// The places as the page prints them, read back from its text: equal scores
// share the places they fill.
void TstResultsPage::places_data()
{
    QTest::addColumn<QList<int>>("best"); // the scores of categories 1, 2, ...; the others 0
    // The places of the first rows and the categories on them.
    QTest::addColumn<QStringList>("places");
    QTest::addColumn<QList<int>>("categories");
    QTest::newRow("two at 28, then 25")
        << QList<int>{0, 25, 0, 0, 28, 0, 0, 0, 0, 0, 0, 0, 28}
        << QStringList{u"1–2."_s, u"1–2."_s, u"3."_s, u"4–20."_s} << QList<int>{5, 13, 2, 1};
    QTest::newRow("all apart") << QList<int>{20, 19, 18, 17, 16, 15, 14, 13, 12, 11,
                                             10, 9,  8,  7,  6,  5,  4,  3,  2,  1}
                               << QStringList{u"1."_s, u"2."_s, u"3."_s, u"4."_s, u"5."_s}
                               << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("ties below zero")
        << QList<int>{-1,  -3,  -3,  -3,  -5,  -6,  -7,  -8,  -9,  -10,
                      -11, -12, -13, -14, -15, -16, -17, -18, -19, -20}
        << QStringList{u"1."_s, u"2–4."_s, u"2–4."_s, u"2–4."_s, u"5."_s}
        << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("all twenty equal")
        << QList<int>(CategoryCount, 7) << QStringList(3, u"1–20."_s) << QList<int>{1, 2, 3};
}

void TstResultsPage::places()
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(QList<int>, best);
    QFETCH(QStringList, places);
    QFETCH(QList<int>, categories);
    QList<int> scores = best;
    scores.resize(CategoryCount, 0);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString pdf = writePdf(folder.path(), withScores(scores), Completed);
    QVERIFY(!pdf.isEmpty());
    // One row a line, as laid out; the longest rows go on below.
    const QStringList lines
        = QString::fromUtf8(runTool(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s})).split(u'\n');
    qsizetype at = lines.indexOf(QRegularExpression(u"^\\s*Место\\s+Баллы\\s+Направление\\s*$"_s));
    QVERIFY(at >= 0);
    for (qsizetype i = 0; i < places.size(); ++i) {
        const int k = categories[i];
        const QString row = places[i] + u' ' + QString::number(scores[k - 1]) + u' '
            + categoryByNumber(k).line.toString().section(u' ', 0, 1);
        const auto found
            = std::find_if(lines.begin() + at + 1, lines.end(),
                           [&](const QString &line) { return !line.trimmed().isEmpty(); });
        QVERIFY(found != lines.end());
        QVERIFY2(found->simplified().startsWith(row),
                 qPrintable(
                     u"row %1 is \"%2\", not \"%3…\""_s.arg(i + 1).arg(found->simplified(), row)));
        at = found - lines.begin();
        // A line that wraps goes on in the next, under the line's column.
        while (at + 1 < lines.size() && !lines[at + 1].trimmed().isEmpty()
               && !lines[at + 1].contains(QRegularExpression(u"^\\s*\\d+(–\\d+)?\\."_s)))
            ++at;
    }
}

void TstResultsPage::completionTime_data()
{
    QTest::addColumn<QDateTime>("completed"); // the clock at the completing Next
    QTest::addColumn<QDateTime>("printed"); // the clock when the page is drawn
    QTest::addColumn<QString>("shown");
    QTest::newRow("an afternoon") << QDateTime(QDate(2026, 12, 25), QTime(14, 5, 37))
                                  << QDateTime(QDate(2026, 12, 25), QTime(14, 20))
                                  << u"25 декабря 2026 г., 14:05"_s;
    QTest::newRow("an hour below ten, and the minutes not rounded up")
        << QDateTime(QDate(2027, 3, 1), QTime(8, 9, 59))
        << QDateTime(QDate(2027, 3, 1), QTime(8, 11)) << u"1 марта 2027 г., 08:09"_s;
    QTest::newRow("completed before midnight, printed after")
        << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 30))
        << QDateTime(QDate(2027, 1, 1), QTime(0, 1)) << u"31 декабря 2026 г., 23:59"_s;
}

// The page carries the date and time at which the pass was completed, by the
// questionnaire's clock, not those at which it is printed.
void TstResultsPage::completionTime()
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(QDateTime, completed);
    QFETCH(QDateTime, printed);
    QFETCH(QString, shown);

    QDateTime now = completed.addSecs(-20 * 60); // the pass begins
    Questionnaire questionnaire([&now] { return now; });
    questionnaire.Next(5); // the instructions
    for (int item = 1; item < QuestionCount; ++item)
        questionnaire.Next(item % 11);
    now = completed;
    QVERIFY(questionnaire.Next(4).complete);
    now = printed;

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString pdf
        = writePdf(folder.path(), CategoryScores::fromAnswers(questionnaire.Answers()),
                   questionnaire.completedAt());
    QVERIFY(!pdf.isEmpty());
    const QString text
        = QString::fromUtf8(runTool(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s})).simplified();
    // The last thing on the page.
    QVERIFY2(text.endsWith(shown), qPrintable(text.right(80)));
}

PROFTEST_TEST_MAIN(TstResultsPage)

#include "tst_resultspage.moc"
