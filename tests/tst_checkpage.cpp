// The page checker of the Windows checks (tools/checkpage.cpp) on pages drawn
// here by the program's own page code: it passes the page of the keyboard
// pass and finds what is wrong with others.
#include "categoryscores.h"
#include "printedpage.h"
#include "resultspage.h"
#include "sharedplace.h"
#include "testmain.h"

#include <QDateTime>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Sheets are measured in 96ths of an inch, so Letter, 8.5 inches wide, is 816 units. Dividing
// RasterDpi by this gives the painter scale that fits the drawing to the image's pixels.
constexpr double UnitsPerInch = 96;

// The scores of scripts/pass-by-keys.sh's pass, as the results window shows
// them.
const CategoryScores KeyboardPass({1, 8, 15, 0,  -4, 14, 10, -5, 2,  9,
                                   5, 1, 8,  15, 0,  -4, 14, 10, -5, 2});
const QDateTime KeyboardPassCompleted(QDate(2026, 12, 25), QTime(14, 5));
// Agrees with KeyboardPass only in categories 7 and 15.
const CategoryScores OtherPass({10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
                                0,  0,  0,  0,  0,  0,  0,  0,  0,  0});

// Must stay below KeyboardPassCompleted: objects at namespace scope are initialised in the order
// of their definitions within a file.
const QString KeyboardPassTime = KeyboardPassCompleted.toString(Qt::ISODate);

// Paints over the drawn page, in the page layout's units.
using Alteration = std::function<void(QPainter &painter, const ResultsPageLayout &layout)>;

// Null scores give an empty white sheet, and the alteration is then not called.
QImage drawn(QPageSize::PageSizeId paper, const CategoryScores *scores,
             const Alteration &alter = {})
{
    // As pdftoppm rasterises the printed page for the checker.
    const QRectF sheet = PrintedPage::sheetInUnits(paper);
    QImage image(PrintedPage::toPixels(sheet).size(), QImage::Format_RGB32);
    // A new QImage has undefined contents, so the white paper has to be painted before anything
    // else.
    image.fill(Qt::white);
    if (scores) {
        // The painter lives only in this block, so it has finished with the image before the image
        // is returned.
        QPainter painter(&image);
        painter.scale(PrintedPage::RasterDpi / UnitsPerInch, PrintedPage::RasterDpi / UnitsPerInch);
        drawResultsPage(painter, sheet, *scores, KeyboardPassCompleted);
        if (alter) {
            const ResultsPageLayout layout = layoutResultsPage(sheet, *scores);
            // The offset is in sheet units, so it comes before the layout's own scale; the other
            // way round it would be multiplied by layout.scale and the alteration would miss its
            // target.
            painter.translate(layout.content.topLeft());
            painter.scale(layout.scale, layout.scale);
            alter(painter, layout);
        }
    }
    return image;
}

// A band as high as the page's text about a rule.
QRectF aboutRule(const QLineF &rule)
{
    // Expects a horizontal rule running from left to right, as only its start and dx() are used. A
    // rule from x = 100 to 300 at y = 50 gives x 98 to 302 and y 42 to 58.
    return QRectF(rule.x1() - 2, rule.y1() - 8, rule.dx() + 4, 16);
}

void blank(QPainter &painter, const QRectF &area)
{
    painter.fillRect(area, Qt::white);
}

} // namespace

// Runs the checker as a separate process on a saved image, and judges it by its exit code and what
// it writes to standard error.
class TstCheckPage : public QObject
{
    Q_OBJECT

private slots:
    void judgesThePage_data();
    void judgesThePage();

private:
    // Shared by the rows and deleted with its files when the test object goes.
    QTemporaryDir m_dir;
};

void TstCheckPage::judgesThePage_data()
{
    QTest::addColumn<QImage>("page");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("fault"); // empty: the page is right
    // When the pass may have been completed, as the checker is told.
    QTest::addColumn<QStringList>("completed");

    QTest::newRow("the keyboard pass's page on A4")
        << drawn(QPageSize::A4, &KeyboardPass) << u"A4"_s << QString()
        << QStringList{KeyboardPassTime};
    QTest::newRow("the keyboard pass's page on Letter")
        << drawn(QPageSize::Letter, &KeyboardPass) << u"Letter"_s << QString()
        << QStringList{KeyboardPassTime};
    QTest::newRow("another pass's page") << drawn(QPageSize::A4, &OtherPass) << u"A4"_s << u"bar "_s
                                         << QStringList{KeyboardPassTime};
    QTest::newRow("a Letter page taken for A4")
        << drawn(QPageSize::Letter, &KeyboardPass) << u"A4"_s << u"pixels, not"_s
        << QStringList{KeyboardPassTime};
    QTest::newRow("a blank sheet")
        << drawn(QPageSize::A4, nullptr) << u"A4"_s
        << u"nothing printed where the score of category"_s << QStringList{KeyboardPassTime};

    QImage marked = drawn(QPageSize::A4, &KeyboardPass);
    // In pixels, not page units: a 4 by 4 square, two pixels from the left and bottom edges. The
    // temporary painter ends with this statement, so the mark is complete before the image is put
    // in the row.
    QPainter(&marked).fillRect(QRect(2, marked.height() - 6, 4, 4), Qt::black);
    QTest::newRow("a mark in the bottom margin")
        << marked << u"A4"_s << u"marked outside the margins"_s << QStringList{KeyboardPassTime};

    QTest::newRow("the keyboard pass's page on A5")
        << drawn(QPageSize::A5, &KeyboardPass) << u"A5"_s << QString()
        << QStringList{KeyboardPassTime};
    // The page shows 14:05 and the checker is told 14:04 and 14:05; matching one of the times is
    // enough.
    QTest::newRow("a pass completed as the minute turned")
        << drawn(QPageSize::A4, &KeyboardPass) << u"A4"_s << QString()
        << QStringList{u"2026-12-25T14:04"_s, KeyboardPassTime};

    const auto withoutRules = [](QPainter &painter, const ResultsPageLayout &layout) {
        blank(painter, aboutRule(layout.name.rule));
        blank(painter, aboutRule(layout.schoolClass.rule));
    };
    // Both rules are gone, but the row names only the fault of the name rule: the test looks for a
    // part of the output, so other faults may stand beside it.
    QTest::newRow("no rules to write the name and class on")
        << drawn(QPageSize::A4, &KeyboardPass, withoutRules) << u"A4"_s
        << u"no name rule where it belongs"_s << QStringList{KeyboardPassTime};
    const auto shortNameRule = [](QPainter &painter, const ResultsPageLayout &layout) {
        const QLineF rule = layout.name.rule;
        // Blanks the right half. The band starts two units before the middle, so 98 units remain
        // of a rule of 200.
        blank(painter, aboutRule(QLineF(rule.pointAt(0.5), rule.p2())));
    };
    QTest::newRow("a name rule half as long")
        << drawn(QPageSize::A4, &KeyboardPass, shortNameRule) << u"A4"_s << u"the name rule is"_s
        << QStringList{KeyboardPassTime};
    QTest::newRow("a class rule half as long on A5") << drawn(
        QPageSize::A5, &KeyboardPass, [](QPainter &painter, const ResultsPageLayout &layout) {
            const QLineF rule = layout.schoolClass.rule;
            blank(painter, aboutRule(QLineF(rule.pointAt(0.5), rule.p2())));
        }) << u"A5"_s << u"the class rule is"_s << QStringList{KeyboardPassTime};

    QTest::newRow("a ranking without its header")
        << drawn(QPageSize::A4, &KeyboardPass,
                 [](QPainter &painter, const ResultsPageLayout &layout) {
                     // The union of two QRectF is their bounding rectangle, so whatever lies
                     // between the two headers is cleared as well.
                     blank(painter, layout.placeHeader | layout.lineHeader);
                 })
        << u"A4"_s << u"nothing printed where the place header belongs"_s
        << QStringList{KeyboardPassTime};
    // Every score of the keyboard pass is held by two categories.
    QTest::newRow("tied scores numbered one by one") << drawn(
        QPageSize::A4, &KeyboardPass, [](QPainter &painter, const ResultsPageLayout &layout) {
            for (qsizetype i = 0; i < layout.rows.size(); ++i) {
                const ResultsPageLayout::Row &row = layout.rows[i];
                // The old text has to go first, or the new number would be printed over it. The
                // row's own font weight is kept, so that only the number differs.
                blank(painter, row.placeCell);
                painter.setFont(resultsPageFont(row.bold));
                // The row's position serves as both numbers of the place. Categories 3 and 14,
                // both with 15, thus get different places although they are tied.
                painter.drawText(row.placeCell, Qt::AlignRight | Qt::AlignTop,
                                 placeText({int(i) + 1, int(i) + 1}));
            }
        }) << u"A4"_s << u"the place of category"_s << QStringList{KeyboardPassTime};
    QTest::newRow("the date without the time") << drawn(
        QPageSize::A4, &KeyboardPass,
        [](QPainter &painter, const ResultsPageLayout &layout) {
            // Font, alignment and rectangle stay those of the date's place on the page; what the
            // new text lacks is the time.
            blank(painter, layout.date);
            painter.setFont(resultsPageFont());
            painter.drawText(layout.date, Qt::AlignLeft | Qt::AlignTop, u"25 декабря 2026 г."_s);
        }) << u"A4"_s << u"the date and time is"_s
                                               << QStringList{KeyboardPassTime};
    // The page itself is unaltered. The time of day agrees and only the day differs, so the
    // checker has to compare the day too.
    QTest::newRow("a pass completed on another day")
        << drawn(QPageSize::A4, &KeyboardPass) << u"A4"_s << u"the date and time is"_s
        << QStringList{u"2026-12-05T14:05"_s};
}

void TstCheckPage::judgesThePage()
{
    QFETCH(QImage, page);
    QFETCH(QString, paper);
    QFETCH(QString, fault);
    QFETCH(QStringList, completed);
    // The row's name becomes the file name, so it must be unique, in Latin-1 and free of
    // characters such as a slash that a file name cannot hold.
    const QString file = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".png"_s);
    QVERIFY(page.save(file));

    QProcess checker;
    checker.start(QStringLiteral(PROFTEST_CHECK_PAGE), QStringList{file, paper} + completed);
    // Also false when the checker could not be started or exceeds the default limit of 30 seconds,
    // so the exit code is read only from a finished run.
    QVERIFY(checker.waitForFinished());
    const QString faults = QString::fromUtf8(checker.readAllStandardError());
    if (fault.isEmpty()) {
        QVERIFY2(checker.exitCode() == 0, qPrintable(faults));
    } else {
        // Exactly 1 is required, so that any other code fails the row even if the expected text
        // was written.
        QCOMPARE(checker.exitCode(), 1);
        QVERIFY2(faults.contains(fault), qPrintable(faults));
    }
}

PROFTEST_TEST_MAIN(TstCheckPage)
#include "tst_checkpage.moc"
