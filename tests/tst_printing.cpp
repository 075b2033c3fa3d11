// Printing against a real print server: a private CUPS scheduler whose queues
// keep the documents they are sent, rasterised here and checked by pixels, and
// a gate in front of it that makes it slow or silent.

#include "categories.h"
#include "categorypoints.h"
#include "chartgeometry.h"
#include "cupsprinter.h"
#include "errorboxes.h"
#include "pixels.h"
#include "printedpage.h"
#include "privatecupsd.h"
#include "proftestapplication.h"
#include "resultspage.h"
#include "servergate.h"
#include "testmain.h"
#include "tform2.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cups/cups.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace PrintedPage;

namespace {

constexpr int JobTimeoutMs = 20000;
constexpr double UnitsPerInch = 96;

const QString Queue = u"Results"_s;
const QString OtherQueue = u"Other"_s;
const QString RefusalFirstLine = u"Принтер не принял задание печати"_s;

// Category k scores 10 + k: every score different, the ranking reversed.
CategoryScores risingScores()
{
    return CategoryScores(
        {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30});
}

QString colourName(QRgb pixel)
{
    return QColor(pixel).name();
}

CupsPrinter *printerOf(TForm2 &form)
{
    return form.findChild<CupsPrinter *>();
}

QPushButton *printoutButton(TForm2 &form)
{
    return form.findChild<QPushButton *>(u"Button3"_s);
}

bool showsBusyCursor(const QWidget &window)
{
    return window.cursor().shape() == Qt::BusyCursor;
}

// The job's end: the printer is free, and the window has taken the outcome.
bool jobEnded(TForm2 &form)
{
    return !printerOf(form)->isPrinting() && !showsBusyCursor(form);
}

// Presses Printout as a user would, waits for the job's end and returns the
// error boxes it brought up.
QList<BoxReading> pressPrintout(TForm2 &form)
{
    BoxWatcher watcher;
    QTest::mouseClick(printoutButton(form), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return jobEnded(form); }, JobTimeoutMs))
        QTest::qFail("the print job did not end", __FILE__, __LINE__);
    return watcher.boxes();
}

// Prints straight through CupsPrinter and waits for the outcome.
PrintOutcome printDirectly(CupsPrinter &printer, const QString &title, const PageDrawer &drawPage)
{
    const QFuture<PrintOutcome> future = printer.print(title, drawPage);
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, JobTimeoutMs)) {
        QTest::qFail("the print job did not end", __FILE__, __LINE__);
        return PrintOutcome::failed(u"no outcome"_s);
    }
    return future.result();
}

void fillInnerSquare(QPainter &painter, const QRectF &page)
{
    painter.fillRect(page.adjusted(UnitsPerInch, UnitsPerInch, -UnitsPerInch, -UnitsPerInch),
                     Qt::black);
}

// A socket file that nobody listens on, as a scheduler that died leaves it.
QString staleSocket(const QString &path)
{
    QFile::remove(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    qstrncpy(address.sun_path, name.constData(), sizeof(address.sun_path));
    const bool bound
        = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound ? path : QString();
}

// Counts the paints a widget gets.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

#define REQUIRE_OK(expression)                                                                     \
    do {                                                                                           \
        const QString error_ = (expression);                                                       \
        QVERIFY2(error_.isEmpty(), qPrintable(error_));                                            \
    } while (false)

#define REQUIRE_ACCEPTED(expression)                                                               \
    do {                                                                                           \
        const PrintOutcome outcome_ = (expression);                                                \
        QVERIFY2(outcome_.status == PrintOutcome::Status::Accepted && outcome_.message.isEmpty(),  \
                 qPrintable(outcome_.message));                                                    \
    } while (false)

#define REQUIRE_NO_BOX(boxes)                                                                      \
    do {                                                                                           \
        const QList<BoxReading> boxes_ = (boxes);                                                  \
        QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0).text));                              \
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
    void pageFollowsThePaper_data();
    void pageFollowsThePaper();
    void printersAreLookedUpOnlyOnPrintout();
    void noDefaultPrinter_data();
    void noDefaultPrinter();
    void namedQueueIsMissing_data();
    void namedQueueIsMissing();
    void refusedJobIsReportedWithTheReason();
    void stoppedQueueIsReported();
    void oneJobWhileTheServerIsSlow_data();
    void oneJobWhileTheServerIsSlow();
    void secondPrintWhileDrawingIsRefused();
    void silentServerIsReportedInTime();
    void closingWithAJobUnderWayEndsPromptly();
    void unreachableSchedulerIsReported_data();
    void unreachableSchedulerIsReported();

private:
    QString addQueue(const QString &name, const QStringList &options = {});
    void pointAtPrivateScheduler();
    void pointAt(const QString &socket);
    // A ~/.cups/lpoptions of the test's own.
    void writeLpoptions(const QString &text);
    // Waits until the queue has finished expectedJobs jobs, all completed, and
    // returns the only page of the newest one's PDF.
    QImage waitForPage(const QString &queue, int expectedJobs = 1);
    void checkNothingQueued(const QString &queue);

    PrivateCupsd m_cupsd;
    QTemporaryDir m_home;
    QByteArray m_realHome;
    QStringList m_queues;
};

void TstPrinting::initTestCase()
{
    const QString missing = PrivateCupsd::missingRequirement();
    if (!missing.isEmpty())
        QSKIP(qPrintable(u"Printing is tested against a private CUPS scheduler, but "_s + missing));
    // The user's own lpoptions stay out of the test.
    m_realHome = qgetenv("HOME");
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    // Before the first libcups call, which reads them once: the machine's own
    // scheduler and client.conf stay out of the test.
    pointAtPrivateScheduler();
    REQUIRE_OK(m_cupsd.start());
}

void TstPrinting::cleanupTestCase()
{
    m_cupsd.stop();
    if (!m_realHome.isNull())
        qputenv("HOME", m_realHome);
}

void TstPrinting::init()
{
    pointAtPrivateScheduler();
}

void TstPrinting::cleanup()
{
    pointAtPrivateScheduler();
    QFile::remove(m_home.filePath(u".cups/lpoptions"_s));
    for (const QString &queue : std::as_const(m_queues)) {
        m_cupsd.removeQueue(queue);
        QDir(m_cupsd.outputFolder(queue)).removeRecursively();
    }
    m_queues.clear();
}

void TstPrinting::pointAtPrivateScheduler()
{
    pointAt(m_cupsd.socketPath());
}

void TstPrinting::pointAt(const QString &socket)
{
    // The program's libcups calls read these on each job; the fixture's own
    // calls on this thread need telling.
    qputenv("CUPS_SERVER", QFile::encodeName(socket));
    qputenv("CUPS_SERVERROOT", QFile::encodeName(m_cupsd.serverRoot()));
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    cupsSetServer(nullptr);
}

void TstPrinting::writeLpoptions(const QString &text)
{
    QVERIFY(QDir(m_home.path()).mkpath(u".cups"_s));
    QFile file(m_home.filePath(u".cups/lpoptions"_s));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(text.toUtf8() + '\n') > 0);
}

QString TstPrinting::addQueue(const QString &name, const QStringList &options)
{
    m_queues.append(name);
    return m_cupsd.addPdfQueue(name, options);
}

QImage TstPrinting::waitForPage(const QString &queue, int expectedJobs)
{
    QString error;
    const QImage page = PrintedPage::waitForPage(m_cupsd, queue, expectedJobs, &error);
    if (page.isNull())
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
    return page;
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

    const CategoryScores scores = risingScores();
    TForm2 form;
    form.Show(scores);
    REQUIRE_NO_BOX(pressPrintout(form));

    const QImage image = waitForPage(Queue);
    if (QTest::currentTestFailed())
        return;
    checkNothingQueued(OtherQueue);

    // The queue's paper is A4, the default of the tests' PPD.
    const QRectF sheet = sheetInUnits(QPageSize::A4);
    QVERIFY(qAbs(image.width() - toPixels(sheet).width()) <= EdgeSlack);
    QVERIFY(qAbs(image.height() - toPixels(sheet).height()) <= EdgeSlack);

    const ResultsPageLayout layout = layoutResultsPage(sheet, scores);
    const QRect content
        = toPixels(layout.content).adjusted(-EdgeSlack, -EdgeSlack, EdgeSlack, EdgeSlack);
    QCOMPARE(markedOutside(image, content), 0);

    // Every bar in its category's colour at its place: the chart is on the
    // page at the size it was laid out for, in colour.
    const QRectF chart = layout.onPage(QRectF(layout.chart));
    const ChartGeometry geometry
        = computeChartGeometry(layout.chart.size(), categoryPoints(scores));
    QCOMPARE(geometry.bars.size(), CategoryCount);
    for (int k = 1; k <= CategoryCount; ++k) {
        const QPointF centre = QRectF(geometry.bars[k - 1].front).center();
        const QRgb pixel = image.pixel(toPixel(layout.onPage(QRectF(centre, QSizeF())).topLeft()));
        QVERIFY2(isNear(pixel, CategoryByNumber(k).colour),
                 qPrintable(u"bar %1 is %2"_s.arg(k).arg(colourName(pixel))));
    }
    QVERIFY(inkPixels(image, toPixels(chart)) > 0);

    // The ranking, the congratulation and the date are printed where laid out.
    for (const ResultsPageLayout::Row &row : layout.rows) {
        QVERIFY2(inkPixels(image, toPixels(layout.onPage(row.scoreCell))) > 0,
                 qPrintable(u"no score for category %1"_s.arg(row.category)));
        QVERIFY2(inkPixels(image, toPixels(layout.onPage(row.lineCell))) > 0,
                 qPrintable(u"no line for category %1"_s.arg(row.category)));
    }
    QVERIFY(inkPixels(image, toPixels(layout.onPage(layout.congratulation))) > 0);
    QVERIFY(inkPixels(image, toPixels(layout.onPage(layout.date))) > 0);
    // Below the date the page is blank.
    const QRect belowDate = toPixels(layout.onPage(layout.date));
    QCOMPARE(
        inkPixels(image, QRect(0, belowDate.bottom() + EdgeSlack, image.width(), image.height())),
        0);
}

void TstPrinting::pageFollowsThePaper_data()
{
    QTest::addColumn<QString>("queuePaper");
    QTest::addColumn<QString>("userMedia");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::newRow("an A4 queue") << u"A4"_s << QString() << QPageSize::A4;
    QTest::newRow("a Letter queue") << u"Letter"_s << QString() << QPageSize::Letter;
    QTest::newRow("an A5 queue") << u"A5"_s << QString() << QPageSize::A5;
    QTest::newRow("the user's A5 on an A4 queue") << u"A4"_s << u"A5"_s << QPageSize::A5;
    QTest::newRow("the user's Letter, by its PWG name, on an A4 queue")
        << u"A4"_s << u"na_letter_8.5x11in"_s << QPageSize::Letter;
    QTest::newRow("a 1 mm square of the user's falls back to the queue's A4")
        << u"A4"_s << u"Custom.1x1mm"_s << QPageSize::A4;
    QTest::newRow("a 1 mm square of the user's falls back to the queue's Letter")
        << u"Letter"_s << u"Custom.1x1mm"_s << QPageSize::Letter;
}

void TstPrinting::pageFollowsThePaper()
{
    QFETCH(QString, queuePaper);
    QFETCH(QString, userMedia);
    QFETCH(QPageSize::PageSizeId, paper);
    REQUIRE_OK(addQueue(Queue, {u"-o"_s, u"PageSize="_s + queuePaper}));
    REQUIRE_OK(m_cupsd.setServerDefault(Queue));
    if (!userMedia.isEmpty())
        writeLpoptions(u"Dest %1 media=%2"_s.arg(Queue, userMedia));

    // A one-inch square one inch from the top left corner, and one from the
    // bottom right: units of 1/96 inch across the whole sheet.
    constexpr double inch = UnitsPerInch;
    QRectF page;
    CupsPrinter printer;
    REQUIRE_ACCEPTED(
        printDirectly(printer, u"paper"_s, [&page](QPainter &painter, const QRectF &sheet) {
            page = sheet;
            painter.fillRect(QRectF(inch, inch, inch, inch), Qt::black);
            painter.fillRect(
                QRectF(sheet.right() - 2 * inch, sheet.bottom() - 2 * inch, inch, inch), Qt::black);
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
        QCOMPARE(inkPixels(image, inside), inside.width() * inside.height());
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
    const int before = m_cupsd.requestsAnsweredWhenSettled();

    TForm2 form;
    form.Show(risingScores());
    QCoreApplication::processEvents();
    QCOMPARE(m_cupsd.requestsAnsweredWhenSettled(), before);

    REQUIRE_NO_BOX(pressPrintout(form));
    QTRY_VERIFY(m_cupsd.requestsAnswered() > before);
    waitForPage(Queue);
}

void TstPrinting::noDefaultPrinter_data()
{
    QTest::addColumn<QStringList>("queues");
    QTest::newRow("no queue at all") << QStringList();
    QTest::newRow("a queue, none the default") << QStringList{Queue};
}

void TstPrinting::noDefaultPrinter()
{
    QFETCH(QStringList, queues);
    for (const QString &queue : queues)
        REQUIRE_OK(addQueue(queue));

    TForm2 form;
    form.Show(risingScores());
    const QList<BoxReading> boxes = pressPrintout(form);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, u"There is no default printer currently selected."_s);
    QCOMPARE(boxes.first().icon, QMessageBox::Critical);
    for (const QString &queue : queues)
        checkNothingQueued(queue);
}

void TstPrinting::namedQueueIsMissing_data()
{
    QTest::addColumn<QString>("printerVariable");
    QTest::addColumn<QString>("lpoptions");
    QTest::newRow("$PRINTER names a missing queue") << u"Missing"_s << QString();
    QTest::newRow("lpoptions names a removed queue") << QString() << u"Default Removed"_s;
}

void TstPrinting::namedQueueIsMissing()
{
    QFETCH(QString, printerVariable);
    QFETCH(QString, lpoptions);
    // The server's default exists: only the user's choice is wrong.
    REQUIRE_OK(addQueue(Queue));
    REQUIRE_OK(m_cupsd.setServerDefault(Queue));
    if (!printerVariable.isEmpty())
        qputenv("PRINTER", printerVariable.toUtf8());
    if (!lpoptions.isEmpty())
        writeLpoptions(lpoptions);

    TForm2 form;
    form.Show(risingScores());
    const QList<BoxReading> boxes = pressPrintout(form);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, u"Printer selected is not valid."_s);
    checkNothingQueued(Queue);
}

void TstPrinting::refusedJobIsReportedWithTheReason()
{
    const QString reason = u"Out of paper, refill tray 2"_s;
    REQUIRE_OK(addQueue(Queue));
    REQUIRE_OK(m_cupsd.setServerDefault(Queue));
    REQUIRE_OK(m_cupsd.reject(Queue, reason));

    TForm2 form;
    form.Show(risingScores());
    const QList<BoxReading> boxes = pressPrintout(form);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().icon, QMessageBox::Critical);
    const QStringList lines = boxes.first().text.split(u'\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], RefusalFirstLine);
    // The scheduler's own words name the queue; the administrator's reason
    // follows, with the box's full stop.
    QVERIFY2(lines[1].contains(u'"' + Queue + u'"'), qPrintable(lines[1]));
    QVERIFY(lines[1].endsWith(u'.'));
    QCOMPARE(lines[2], reason + u'.');
    checkNothingQueued(Queue);

    // The program goes on: once the queue takes jobs again, Printout prints.
    REQUIRE_OK(m_cupsd.accept(Queue));
    REQUIRE_NO_BOX(pressPrintout(form));
    waitForPage(Queue);
}

void TstPrinting::stoppedQueueIsReported()
{
    const QString reason = u"Toner is being replaced"_s;
    REQUIRE_OK(addQueue(Queue));
    REQUIRE_OK(m_cupsd.setServerDefault(Queue));
    REQUIRE_OK(m_cupsd.disable(Queue, reason));

    TForm2 form;
    form.Show(risingScores());
    const QList<BoxReading> boxes = pressPrintout(form);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text,
             u"Страница ждёт в очереди принтера «%1»: очередь остановлена. Страница будет "
             "напечатана, когда очередь снова запустят\n%2."_s.arg(Queue, reason));
    // It will print: a warning, not an error.
    QCOMPARE(boxes.first().icon, QMessageBox::Warning);
    // Held, not lost: it prints once the queue goes again.
    QCOMPARE(m_cupsd.activeJobs(Queue), 1);
    REQUIRE_OK(m_cupsd.enable(Queue));
    waitForPage(Queue);
}

void TstPrinting::oneJobWhileTheServerIsSlow_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("a double click") << 2 << true;
    QTest::newRow("ten quick clicks") << 10 << false;
}

void TstPrinting::oneJobWhileTheServerIsSlow()
{
    QFETCH(int, clicks);
    QFETCH(bool, doubleClick);
    REQUIRE_OK(addQueue(Queue));
    REQUIRE_OK(m_cupsd.setServerDefault(Queue));
    ServerGate gate(m_cupsd.socketPath(), m_cupsd.folder() + u"/gate.sock"_s);
    REQUIRE_OK(gate.listen());
    pointAt(gate.socketPath());
    gate.close();

    TForm2 form;
    form.Show(risingScores());
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const PaintCounter *painted = new PaintCounter(&form);
    QPushButton *printout = printoutButton(form);

    BoxWatcher watcher;
    if (doubleClick) {
        // As the system delivers one: the second press comes with a double click.
        QTest::mouseClick(printout, Qt::LeftButton);
        QTest::mousePress(printout, Qt::LeftButton);
        QTest::mouseDClick(printout, Qt::LeftButton);
        QTest::mouseRelease(printout, Qt::LeftButton);
    } else {
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(printout, Qt::LeftButton);
    }
    // The job waits for the print server's answer, and the window goes on:
    // it repaints, shows that a page is on its way, and answers a press.
    QTRY_VERIFY(gate.heldBytes() > 0);
    QVERIFY(printerOf(form)->isPrinting());
    QVERIFY(showsBusyCursor(form));
    QVERIFY(printout->isEnabled());
    const int paintsBefore = painted->paints;
    form.update();
    QTRY_VERIFY(painted->paints > paintsBefore);
    QCOMPARE(watcher.boxes().size(), clicks - 1);
    for (const BoxReading &box : watcher.boxes())
        QCOMPARE(box.text, u"Printing in progress."_s);

    gate.open();
    QTRY_VERIFY_WITH_TIMEOUT(jobEnded(form), JobTimeoutMs);
    QCOMPARE(watcher.boxes().size(), clicks - 1);
    QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
    pointAtPrivateScheduler();
    waitForPage(Queue, 1);
}

void TstPrinting::secondPrintWhileDrawingIsRefused()
{
    REQUIRE_OK(addQueue(Queue));
    REQUIRE_OK(m_cupsd.setServerDefault(Queue));

    // The drawing runs on this thread and could bring a nested event loop,
    // and with it a second job.
    CupsPrinter printer;
    PrintOutcome inner;
    bool innerDrawn = false;
    REQUIRE_ACCEPTED(printDirectly(printer, u"first"_s, [&](QPainter &painter, const QRectF &page) {
        const QFuture<PrintOutcome> second
            = printer.print(u"second"_s, [&](QPainter &, const QRectF &) { innerDrawn = true; });
        QVERIFY(second.isFinished());
        inner = second.result();
        fillInnerSquare(painter, page);
    }));
    QCOMPARE(inner.status, PrintOutcome::Status::Failed);
    QCOMPARE(inner.message, u"Printing in progress"_s);
    QVERIFY(!innerDrawn);
    waitForPage(Queue, 1);
    if (QTest::currentTestFailed())
        return;

    // Finished or failed, a job no longer blocks the next one.
    REQUIRE_ACCEPTED(printDirectly(printer, u"third"_s, fillInnerSquare));
    waitForPage(Queue, 2);
}

void TstPrinting::silentServerIsReportedInTime()
{
    REQUIRE_OK(addQueue(Queue));
    REQUIRE_OK(m_cupsd.setServerDefault(Queue));
    ServerGate gate(m_cupsd.socketPath(), m_cupsd.folder() + u"/gate.sock"_s);
    REQUIRE_OK(gate.listen());
    pointAt(gate.socketPath());
    gate.close();

    constexpr std::chrono::seconds limit{2};
    TForm2 form;
    form.Show(risingScores());
    printerOf(form)->setTimeout(limit);
    QElapsedTimer clock;
    clock.start();
    const QList<BoxReading> boxes = pressPrintout(form);
    const auto took = std::chrono::milliseconds(clock.elapsed());

    QCOMPARE(boxes.size(), 1);
    static const QRegularExpression format(u"^CUPS Error\\.  Code: (\\d+)\\.\\n(.+)$"_s);
    const QRegularExpressionMatch match = format.match(boxes.first().text);
    QVERIFY2(match.hasMatch(), qPrintable(boxes.first().text));
    QCOMPARE(match.captured(1).toInt(), int(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE));
    QCOMPARE(match.captured(2), u"Служба печати не ответила за 2 с."_s);
    // The limit holds the whole job, not each of its requests.
    QVERIFY2(took >= limit && took < limit + std::chrono::seconds(2),
             qPrintable(u"%1 ms"_s.arg(took.count())));
    QVERIFY(gate.connections() >= 1);
    gate.open();
    checkNothingQueued(Queue);
}

void TstPrinting::closingWithAJobUnderWayEndsPromptly()
{
    REQUIRE_OK(addQueue(Queue));
    REQUIRE_OK(m_cupsd.setServerDefault(Queue));
    ServerGate gate(m_cupsd.socketPath(), m_cupsd.folder() + u"/gate.sock"_s);
    REQUIRE_OK(gate.listen());
    pointAt(gate.socketPath());
    gate.close();

    auto form = std::make_unique<TForm2>();
    form->Show(risingScores());
    QCOMPARE(printerOf(*form)->timeout(), CupsPrinter::DefaultTimeout);
    BoxWatcher watcher;
    QTest::mouseClick(printoutButton(*form), Qt::LeftButton);
    QTRY_VERIFY(gate.heldBytes() > 0);

    // As at the program's end: the window goes while the server is silent.
    QElapsedTimer clock;
    clock.start();
    form.reset();
    // libcups waits up to a second for the first answer to a request, and
    // that wait cannot be cut short; every later wait gives up at once.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(u"%1 ms"_s.arg(clock.elapsed())));
    QCoreApplication::processEvents();
    QVERIFY2(watcher.boxes().isEmpty(), qPrintable(watcher.texts()));
}

void TstPrinting::unreachableSchedulerIsReported_data()
{
    QTest::addColumn<QString>("socket");
    QTest::newRow("no scheduler's socket") << u"/no-scheduler.sock"_s;
    QTest::newRow("a socket nobody listens on") << u"/stale.sock"_s;
}

void TstPrinting::unreachableSchedulerIsReported()
{
    QFETCH(QString, socket);
    const QString path = m_cupsd.folder() + socket;
    if (socket.contains(u"stale"_s))
        QVERIFY(!staleSocket(path).isEmpty());
    pointAt(path);

    TForm2 form;
    form.Show(risingScores());
    const QList<BoxReading> boxes = pressPrintout(form);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().icon, QMessageBox::Critical);
    const QString text = boxes.first().text;
    static const QRegularExpression format(u"^CUPS Error\\.  Code: (\\d+)\\.\\n"
                                           "Служба печати не запущена или недоступна(: .+)?\\.$"_s);
    const QRegularExpressionMatch match = format.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text));
    QCOMPARE(match.captured(1).toInt(), int(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE));
    QVERIFY2(!text.contains(u"Bad file descriptor"_s) && !text.contains(u"Success"_s),
             qPrintable(text));
}

PROFTEST_TEST_MAIN(TstPrinting)

#include "tst_printing.moc"
