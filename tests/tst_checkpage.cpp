// The page checker of the Windows checks (tools/checkpage.cpp) on pages drawn
// here by the program's own page code: it passes the page of the keyboard
// pass and finds what is wrong with others.
#include "categoryscores.h"
#include "printedpage.h"
#include "resultspage.h"
#include "testmain.h"

#include <QDate>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr double UnitsPerInch = 96;

// The scores of scripts/pass-by-keys.sh's pass, as the results window shows
// them.
const CategoryScores KeyboardPass({1, 8, 15, 0,  -4, 14, 10, -5, 2,  9,
                                   5, 1, 8,  15, 0,  -4, 14, 10, -5, 2});
// Differs from the keyboard pass in all but the seventh and fifteenth categories, so its page is
// well drawn and wrong only in its scores.
const CategoryScores OtherPass({10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
                                0,  0,  0,  0,  0,  0,  0,  0,  0,  0});

// Null scores leave the sheet blank, at the size of the given paper.
QImage drawn(QPageSize::PageSizeId paper, const CategoryScores *scores)
{
    // As pdftoppm rasterises the printed page for the checker.
    const QRectF sheet = PrintedPage::sheetInUnits(paper);
    QImage image(PrintedPage::toPixels(sheet).size(), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels; without the fill the paper would not be white.
    image.fill(Qt::white);
    if (scores) {
        QPainter painter(&image);
        // The page is laid out in units of 1/96 inch, the image in pixels: at 192 dpi, say, a unit
        // would span 2 pixels.
        painter.scale(PrintedPage::RasterDpi / UnitsPerInch, PrintedPage::RasterDpi / UnitsPerInch);
        drawResultsPage(painter, sheet, *scores, QDate(2026, 12, 25));
    }
    return image;
}

} // namespace

class TstCheckPage : public QObject
{
    Q_OBJECT

private slots:
    void judgesThePage_data();
    void judgesThePage();

private:
    QTemporaryDir m_dir;
};

void TstCheckPage::judgesThePage_data()
{
    QTest::addColumn<QImage>("page");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("fault"); // empty: the page is right

    QTest::newRow("the keyboard pass's page on A4")
        << drawn(QPageSize::A4, &KeyboardPass) << u"A4"_s << QString();
    QTest::newRow("the keyboard pass's page on Letter")
        << drawn(QPageSize::Letter, &KeyboardPass) << u"Letter"_s << QString();
    QTest::newRow("another pass's page")
        << drawn(QPageSize::A4, &OtherPass) << u"A4"_s << u"bar "_s;
    // Letter is wider and shorter than A4, so the size in pixels gives the sheet away.
    QTest::newRow("a Letter page taken for A4")
        << drawn(QPageSize::Letter, &KeyboardPass) << u"A4"_s << u"pixels, not"_s;
    QTest::newRow("a blank sheet") << drawn(QPageSize::A4, nullptr) << u"A4"_s
                                   << u"nothing printed where the score of category"_s;

    QImage marked = drawn(QPageSize::A4, &KeyboardPass);
    // The unnamed painter ends with this statement, before the image is copied into the row. The
    // square leaves two rows of pixels free below it.
    QPainter(&marked).fillRect(QRect(2, marked.height() - 6, 4, 4), Qt::black);
    QTest::newRow("a mark in the bottom margin")
        << marked << u"A4"_s << u"marked outside the margins"_s;
}

void TstCheckPage::judgesThePage()
{
    QFETCH(QImage, page);
    QFETCH(QString, paper);
    QFETCH(QString, fault);
    const QString file = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".png"_s);
    QVERIFY(page.save(file));

    QProcess checker;
    // The arguments go as a list, without a shell, so the spaces and apostrophes that the file
    // name takes from the row's name need no quoting.
    checker.start(QStringLiteral(PROFTEST_CHECK_PAGE), {file, paper});
    // False if the checker did not start or still runs after QProcess's default 30 seconds.
    QVERIFY(checker.waitForFinished());
    const QString faults = QString::fromUtf8(checker.readAllStandardError());
    if (fault.isEmpty()) {
        QVERIFY2(checker.exitCode() == 0, qPrintable(faults));
    } else {
        // The exit code alone would accept a page rejected for another reason, so the row's words
        // must be in the message too.
        QCOMPARE(checker.exitCode(), 1);
        QVERIFY2(faults.contains(fault), qPrintable(faults));
    }
}

PROFTEST_TEST_MAIN(TstCheckPage)
#include "tst_checkpage.moc"
