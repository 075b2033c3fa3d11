// Printing against a real print server: a private CUPS scheduler with
// cups-pdf queues, whose PDF output is rasterised and checked by pixels.

#include "categories.h"
#include "chartgeometry.h"
#include "cupsprinter.h"
#include "privatecupsd.h"
#include "proftestapplication.h"
#include "resultspage.h"
#include "tform2.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <cups/cups.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

constexpr int JobTimeoutMs = 20000;
constexpr int RasteriseTimeoutMs = 20000;
constexpr int BoxPollMs = 10;
constexpr int RasterDpi = 50;
constexpr double UnitsPerInch = 96;
constexpr double PointsPerInch = 72;
// Colours survive PDF to PostScript to PDF to PNG only nearly exactly.
constexpr int ColourTolerance = 40;
constexpr int InkLevel = 128; // darker than this is print
constexpr int PaperLevel = 230; // lighter than this on every channel is paper
// Rasterising blurs an edge by about a pixel.
constexpr int EdgeSlack = 2;

const QString Queue = u"Results"_s;
const QString OtherQueue = u"Other"_s;
const QString NoDefaultMessage = u"There is no default printer currently selected."_s;
const QString RefusalFirstLine = u"The printer did not accept the print job"_s;

// Category k scores 10 + k: every score different, the ranking reversed.
AnswerTable risingScores()
{
    AnswerTable answers{};
    for (int k = 1; k <= CategoryCount; ++k) {
        answers[k] = 10;
        answers[k + 40] = qMin(k, 10);
        answers[k + 80] = qMax(k - 10, 0);
    }
    return answers;
}

QList<BarPoint> barsOf(const AnswerTable &answers)
{
    QList<BarPoint> points;
    for (int k = 1; k <= CategoryCount; ++k) {
        points.append({double(k), double(CategoryScore(answers, k)),
                       CategoryByNumber(k).label.toString(),
                       QColor::fromRgb(CategoryByNumber(k).colour)});
    }
    return points;
}

QRectF sheetInUnits(QPageSize::PageSizeId id)
{
    return QRectF(QPointF(0, 0),
                  QPageSize(id).sizePoints().toSizeF() * (UnitsPerInch / PointsPerInch));
}

QRect toPixels(const QRectF &units)
{
    constexpr double scale = RasterDpi / UnitsPerInch;
    return QRectF(units.topLeft() * scale, units.size() * scale).toAlignedRect();
}

QPoint toPixel(const QPointF &units)
{
    return (units * (RasterDpi / UnitsPerInch)).toPoint();
}

bool isInk(QRgb pixel)
{
    return qGray(pixel) < InkLevel;
}

bool isPaper(QRgb pixel)
{
    return qRed(pixel) > PaperLevel && qGreen(pixel) > PaperLevel && qBlue(pixel) > PaperLevel;
}

bool near(QRgb pixel, QRgb colour)
{
    return qAbs(qRed(pixel) - qRed(colour)) <= ColourTolerance
        && qAbs(qGreen(pixel) - qGreen(colour)) <= ColourTolerance
        && qAbs(qBlue(pixel) - qBlue(colour)) <= ColourTolerance;
}

int inkIn(const QImage &image, const QRect &area)
{
    int count = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += isInk(image.pixel(x, y));
    }
    return count;
}

// Pixels that are not paper outside area.
int markedOutside(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += !area.contains(x, y) && !isPaper(image.pixel(x, y));
    }
    return count;
}

QString colourName(QRgb pixel)
{
    return QColor(pixel).name();
}

struct BoxReading
{
    bool shown = false;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Presses the button as a user would and reads, then closes, the error box
// that the press may bring up.
BoxReading pressAndReadBox(QAbstractButton *button)
{
    BoxReading reading;
    QTimer watcher;
    watcher.setInterval(BoxPollMs);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        watcher.stop();
        reading = {true, box->text(), box->icon()};
        box->button(QMessageBox::Ok)->click();
    });
    watcher.start();
    QTest::mouseClick(button, Qt::LeftButton);
    watcher.stop();
    return reading;
}

// Prints straight through CupsPrinter; returns its error message, if any.
QString printDirectly(CupsPrinter &printer, const QString &title,
                      const CupsPrinter::PageDrawer &drawPage)
{
    try {
        printer.print(title, drawPage);
    } catch (const std::runtime_error &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

QPushButton *printoutButton(TForm2 &form)
{
    return form.findChild<QPushButton *>(u"Button3"_s);
}

} // namespace

#define REQUIRE_OK(expression)                                                                     \
    do {                                                                                           \
        const QString error_ = (expression);                                                       \
        QVERIFY2(error_.isEmpty(), qPrintable(error_));                                            \
    } while (false)

class TstPrinting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void printoutPrintsTheResults_data();
    void printoutPrintsTheResults();
    void pageFollowsTheQueuesPaper_data();
    void pageFollowsTheQueuesPaper();
    void printersAreLookedUpOnlyOnPrintout();
    void noDefaultPrinter_data();
    void noDefaultPrinter();
    void refusedJobIsReportedWithTheReason();
    void secondPrintWhileSendingIsRefused();
    void unreachableSchedulerIsReported();

private:
    QString addQueue(const QString &name, const QStringList &options = {});
    void pointAtPrivateScheduler();
    // Waits until the queue has finished expectedJobs jobs, all completed, and
    // returns the only page of the newest one's PDF.
    QImage waitForPage(const QString &queue, int expectedJobs = 1);
    void checkNothingQueued(const QString &queue);

    PrivateCupsd m_cupsd;
    QStringList m_queues;
    int m_rasterised = 0;
};

void TstPrinting::initTestCase()
{
    const QString missing = PrivateCupsd::missingRequirement();
    if (!missing.isEmpty())
        QSKIP(qPrintable(u"Printing is tested against a private CUPS scheduler, but "_s + missing));
    // Before the first libcups call, which reads them once: the machine's own
    // scheduler, client.conf and lpoptions stay out of the test.
    pointAtPrivateScheduler();
    REQUIRE_OK(m_cupsd.start());
}

void TstPrinting::cleanupTestCase()
{
    m_cupsd.stop();
}

void TstPrinting::init()
{
    pointAtPrivateScheduler();
}

void TstPrinting::cleanup()
{
    pointAtPrivateScheduler();
    for (const QString &queue : std::as_const(m_queues)) {
        m_cupsd.removeQueue(queue);
        QDir(m_cupsd.outputFolder(queue)).removeRecursively();
    }
    m_queues.clear();
}

void TstPrinting::pointAtPrivateScheduler()
{
    qputenv("CUPS_SERVER", QFile::encodeName(m_cupsd.socketPath()));
    qputenv("CUPS_SERVERROOT", QFile::encodeName(m_cupsd.serverRoot()));
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    // libcups keeps the server it found first; this makes it look again.
    cupsSetServer(nullptr);
}

QString TstPrinting::addQueue(const QString &name, const QStringList &options)
{
    m_queues.append(name);
    return m_cupsd.addPdfQueue(name, options);
}

QImage TstPrinting::waitForPage(const QString &queue, int expectedJobs)
{
    // The PDF exists before it is complete; the finished job says it is.
    const bool done = QTest::qWaitFor([&] { return m_cupsd.activeJobs(queue) == 0; }, JobTimeoutMs);
    if (!done) {
        QTest::qFail(qPrintable(u"the job did not finish:\n"_s + m_cupsd.logTail()), __FILE__,
                     __LINE__);
        return {};
    }
    if (m_cupsd.completedJobs(queue) != expectedJobs) {
        QTest::qFail(qPrintable(u"the job did not complete:\n"_s + m_cupsd.logTail()), __FILE__,
                     __LINE__);
        return {};
    }
    const QStringList pdfs = m_cupsd.pdfFiles(queue);
    if (pdfs.size() != expectedJobs) {
        QTest::qFail(
            qPrintable(u"expected %1 PDF, found: %2\n"_s.arg(expectedJobs).arg(pdfs.join(u", "_s))
                       + m_cupsd.logTail()),
            __FILE__, __LINE__);
        return {};
    }

    const QString prefix = m_cupsd.folder() + u"/page%1"_s.arg(++m_rasterised);
    QProcess pdftoppm;
    pdftoppm.start(QStandardPaths::findExecutable(u"pdftoppm"_s),
                   {u"-q"_s, u"-r"_s, QString::number(RasterDpi), u"-png"_s, pdfs.last(), prefix});
    if (!pdftoppm.waitForFinished(RasteriseTimeoutMs) || pdftoppm.exitCode() != 0) {
        QTest::qFail("pdftoppm failed", __FILE__, __LINE__);
        return {};
    }
    const QDir folder(m_cupsd.folder());
    const QStringList pages
        = folder.entryList({QFileInfo(prefix).fileName() + u"-*.png"_s}, QDir::Files);
    if (pages.size() != 1) {
        QTest::qFail(qPrintable(u"expected one page, got %1"_s.arg(pages.size())), __FILE__,
                     __LINE__);
        return {};
    }
    return QImage(folder.filePath(pages.first())).convertToFormat(QImage::Format_RGB32);
}

void TstPrinting::checkNothingQueued(const QString &queue)
{
    QCOMPARE(m_cupsd.activeJobs(queue), 0);
    QCOMPARE(m_cupsd.completedJobs(queue), 0);
    QVERIFY(m_cupsd.pdfFiles(queue).isEmpty());
}

void TstPrinting::printoutPrintsTheResults_data()
{
    QTest::addColumn<bool>("byEnvironment");
    QTest::newRow("the scheduler's default queue") << false;
    QTest::newRow("the queue that $PRINTER names") << true;
}

void TstPrinting::printoutPrintsTheResults()
{
    QFETCH(bool, byEnvironment);
    REQUIRE_OK(addQueue(Queue));
    REQUIRE_OK(addQueue(OtherQueue));
    REQUIRE_OK(m_cupsd.setServerDefault(byEnvironment ? OtherQueue : Queue));
    if (byEnvironment)
        qputenv("PRINTER", Queue.toUtf8());

    const AnswerTable answers = risingScores();
    TForm2 form;
    form.Show(answers);
    const BoxReading box = pressAndReadBox(printoutButton(form));
    QVERIFY2(!box.shown, qPrintable(box.text));

    const QImage image = waitForPage(Queue);
    if (QTest::currentTestFailed())
        return;
    checkNothingQueued(OtherQueue);

    // The queue's paper is A4, the stock default of the cups-pdf PPD.
    const QRectF sheet = sheetInUnits(QPageSize::A4);
    QVERIFY(qAbs(image.width() - toPixels(sheet).width()) <= EdgeSlack);
    QVERIFY(qAbs(image.height() - toPixels(sheet).height()) <= EdgeSlack);

    const ResultsPageLayout layout = layoutResultsPage(sheet, answers);
    const QRect content
        = toPixels(layout.content).adjusted(-EdgeSlack, -EdgeSlack, EdgeSlack, EdgeSlack);
    QCOMPARE(markedOutside(image, content), 0);

    // Every bar in its category's colour at its place: the chart is on the
    // page at the size it was laid out for, in colour.
    const QRectF chart = layout.onPage(QRectF(layout.chart));
    const ChartGeometry geometry = computeChartGeometry(layout.chart.size(), barsOf(answers));
    QCOMPARE(geometry.bars.size(), CategoryCount);
    for (int k = 1; k <= CategoryCount; ++k) {
        const QPointF centre = QRectF(geometry.bars[k - 1].front).center();
        const QRgb pixel = image.pixel(toPixel(layout.onPage(QRectF(centre, QSizeF())).topLeft()));
        QVERIFY2(near(pixel, CategoryByNumber(k).colour),
                 qPrintable(u"bar %1 is %2"_s.arg(k).arg(colourName(pixel))));
    }
    QVERIFY(inkIn(image, toPixels(chart)) > 0);

    // The ranking, the congratulation and the date are printed where laid out.
    for (const ResultsPageLayout::Row &row : layout.rows) {
        QVERIFY2(inkIn(image, toPixels(layout.onPage(row.scoreCell))) > 0,
                 qPrintable(u"no score for category %1"_s.arg(row.category)));
        QVERIFY2(inkIn(image, toPixels(layout.onPage(row.lineCell))) > 0,
                 qPrintable(u"no line for category %1"_s.arg(row.category)));
    }
    QVERIFY(inkIn(image, toPixels(layout.onPage(layout.congratulation))) > 0);
    QVERIFY(inkIn(image, toPixels(layout.onPage(layout.date))) > 0);
    // Below the date the page is blank.
    const QRect belowDate = toPixels(layout.onPage(layout.date));
    QCOMPARE(inkIn(image, QRect(0, belowDate.bottom() + EdgeSlack, image.width(), image.height())),
             0);
}

void TstPrinting::pageFollowsTheQueuesPaper_data()
{
    QTest::addColumn<QString>("pageSize");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::newRow("A4") << u"A4"_s << QPageSize::A4;
    QTest::newRow("Letter") << u"Letter"_s << QPageSize::Letter;
    QTest::newRow("A5") << u"A5"_s << QPageSize::A5;
}

void TstPrinting::pageFollowsTheQueuesPaper()
{
    QFETCH(QString, pageSize);
    QFETCH(QPageSize::PageSizeId, paper);
    REQUIRE_OK(addQueue(Queue, {u"-o"_s, u"PageSize="_s + pageSize}));
    REQUIRE_OK(m_cupsd.setServerDefault(Queue));

    // A one-inch square one inch from the top left corner, and one from the
    // bottom right: units of 1/96 inch across the whole sheet.
    constexpr double inch = UnitsPerInch;
    QRectF page;
    CupsPrinter printer;
    REQUIRE_OK(printDirectly(printer, u"paper"_s, [&page](QPainter &painter, const QRectF &sheet) {
        page = sheet;
        painter.fillRect(QRectF(inch, inch, inch, inch), Qt::black);
        painter.fillRect(QRectF(sheet.right() - 2 * inch, sheet.bottom() - 2 * inch, inch, inch),
                         Qt::black);
    }));

    const QRectF expected = sheetInUnits(paper);
    QVERIFY2(qAbs(page.width() - expected.width()) <= 1
                 && qAbs(page.height() - expected.height()) <= 1,
             qPrintable(u"page %1 x %2"_s.arg(page.width()).arg(page.height())));

    const QImage image = waitForPage(Queue);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(qAbs(image.width() - toPixels(expected).width()) <= EdgeSlack);
    QVERIFY(qAbs(image.height() - toPixels(expected).height()) <= EdgeSlack);

    const QList<QRectF> squares{
        QRectF(inch, inch, inch, inch),
        QRectF(expected.right() - 2 * inch, expected.bottom() - 2 * inch, inch, inch)};
    for (const QRectF &square : squares) {
        const QRect inside
            = toPixels(square).adjusted(EdgeSlack, EdgeSlack, -EdgeSlack, -EdgeSlack);
        QCOMPARE(inkIn(image, inside), inside.width() * inside.height());
    }
    const QRect first
        = toPixels(squares.first()).adjusted(-EdgeSlack, -EdgeSlack, EdgeSlack, EdgeSlack);
    const QRect second
        = toPixels(squares.last()).adjusted(-EdgeSlack, -EdgeSlack, EdgeSlack, EdgeSlack);
    int stray = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            stray += !first.contains(x, y) && !second.contains(x, y) && !isPaper(image.pixel(x, y));
    }
    QCOMPARE(stray, 0);
}

void TstPrinting::printersAreLookedUpOnlyOnPrintout()
{
    REQUIRE_OK(addQueue(Queue));
    REQUIRE_OK(m_cupsd.setServerDefault(Queue));
    const int before = m_cupsd.requestsAnswered();

    TForm2 form;
    form.Show(risingScores());
    QCoreApplication::processEvents();
    QCOMPARE(m_cupsd.requestsAnswered(), before);

    const BoxReading box = pressAndReadBox(printoutButton(form));
    QVERIFY2(!box.shown, qPrintable(box.text));
    QTRY_VERIFY(m_cupsd.requestsAnswered() > before);
    waitForPage(Queue);
}

void TstPrinting::noDefaultPrinter_data()
{
    QTest::addColumn<QStringList>("queues");
    QTest::addColumn<QString>("serverDefault");
    QTest::addColumn<QString>("printerVariable");
    QTest::newRow("no queue at all") << QStringList() << QString() << QString();
    QTest::newRow("a queue, none the default") << QStringList{Queue} << QString() << QString();
    QTest::newRow("$PRINTER names a missing queue") << QStringList{Queue} << Queue << u"Missing"_s;
}

void TstPrinting::noDefaultPrinter()
{
    QFETCH(QStringList, queues);
    QFETCH(QString, serverDefault);
    QFETCH(QString, printerVariable);
    for (const QString &queue : queues)
        REQUIRE_OK(addQueue(queue));
    if (!serverDefault.isEmpty())
        REQUIRE_OK(m_cupsd.setServerDefault(serverDefault));
    if (!printerVariable.isEmpty())
        qputenv("PRINTER", printerVariable.toUtf8());

    TForm2 form;
    form.Show(risingScores());
    const BoxReading box = pressAndReadBox(printoutButton(form));
    QVERIFY(box.shown);
    QCOMPARE(box.text, NoDefaultMessage);
    QCOMPARE(box.icon, QMessageBox::Critical);
    for (const QString &queue : queues)
        checkNothingQueued(queue);
}

void TstPrinting::refusedJobIsReportedWithTheReason()
{
    REQUIRE_OK(addQueue(Queue));
    REQUIRE_OK(m_cupsd.setServerDefault(Queue));
    REQUIRE_OK(m_cupsd.reject(Queue, u"Closed for the test"_s));

    TForm2 form;
    form.Show(risingScores());
    const BoxReading box = pressAndReadBox(printoutButton(form));
    QVERIFY(box.shown);
    QCOMPARE(box.icon, QMessageBox::Critical);
    const QStringList lines = box.text.split(u'\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.first(), RefusalFirstLine);
    // The scheduler's own words name the queue; they end in a full stop, so
    // the box adds none.
    QVERIFY2(lines.last().contains(u'"' + Queue + u'"'), qPrintable(lines.last()));
    QVERIFY(lines.last().endsWith(u'.'));
    QVERIFY(!lines.last().endsWith(u".."_s));
    checkNothingQueued(Queue);

    // The program goes on: once the queue takes jobs again, Printout prints.
    REQUIRE_OK(m_cupsd.accept(Queue));
    const BoxReading again = pressAndReadBox(printoutButton(form));
    QVERIFY2(!again.shown, qPrintable(again.text));
    waitForPage(Queue);
}

void TstPrinting::secondPrintWhileSendingIsRefused()
{
    REQUIRE_OK(addQueue(Queue));
    REQUIRE_OK(m_cupsd.setServerDefault(Queue));

    CupsPrinter printer;
    QString inner;
    bool innerDrawn = false;
    REQUIRE_OK(printDirectly(printer, u"first"_s, [&](QPainter &painter, const QRectF &page) {
        inner = printDirectly(printer, u"second"_s,
                              [&](QPainter &, const QRectF &) { innerDrawn = true; });
        painter.fillRect(page.adjusted(UnitsPerInch, UnitsPerInch, -UnitsPerInch, -UnitsPerInch),
                         Qt::black);
    }));
    QCOMPARE(inner, u"Printing in progress"_s);
    QVERIFY(!innerDrawn);
    waitForPage(Queue, 1);
    if (QTest::currentTestFailed())
        return;

    // Finished or failed, a job no longer blocks the next one.
    REQUIRE_OK(printDirectly(printer, u"third"_s, [](QPainter &painter, const QRectF &page) {
        painter.fillRect(page.adjusted(UnitsPerInch, UnitsPerInch, -UnitsPerInch, -UnitsPerInch),
                         Qt::black);
    }));
    waitForPage(Queue, 2);
}

void TstPrinting::unreachableSchedulerIsReported()
{
    qputenv("CUPS_SERVER", QFile::encodeName(m_cupsd.folder() + u"/no-scheduler.sock"_s));
    cupsSetServer(nullptr);

    TForm2 form;
    form.Show(risingScores());
    const BoxReading box = pressAndReadBox(printoutButton(form));
    QVERIFY(box.shown);
    QCOMPARE(box.icon, QMessageBox::Critical);
    static const QRegularExpression format(u"^CUPS Error\\.  Code: (\\d+)\\.\\n(.+)$"_s);
    const QRegularExpressionMatch match = format.match(box.text);
    QVERIFY2(match.hasMatch(), qPrintable(box.text));
    QCOMPARE(match.captured(1).toInt(), int(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE));
    QVERIFY(!match.captured(2).trimmed().isEmpty());
    // The box's full-stop rule: one is added unless the text ends in one.
    QVERIFY(box.text.endsWith(u'.'));
    QVERIFY(!box.text.endsWith(u".."_s));
}

int main(int argc, char **argv)
{
    // The program's own application object shows the errors of a handler.
    ProftestApplication app(argc, argv);
    TstPrinting test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_printing.moc"
