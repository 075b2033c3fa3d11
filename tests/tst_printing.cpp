// Printing against a real print server: a private CUPS scheduler whose queues
// keep the documents they are sent, rasterised here and checked by pixels, and
// a gate in front of it that makes it slow or silent.

#include "categories.h"
#include "categorypoints.h"
#include "chartgeometry.h"
#include "countednoun.h"
#include "cupsprinter.h"
#include "errorboxes.h"
#include "outsidetext.h"
#include "pixels.h"
#include "printedpage.h"
#include "printmessages.h"
#include "printscene.h"
#include "printtestenvironment.h"
#include "privatecupsd.h"
#include "proftestapplication.h"
#include "resultspage.h"
#include "scorelists.h"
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
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cups/cups.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace PrintedPage;
using namespace PrintMessages;

namespace {

// Longer than the 15 seconds that bound a job by default, so a job that ends by its own limit is
// still seen to end.
constexpr int JobTimeoutMs = 20000;
// The coordinates a page is drawn in: an A4 sheet, 210 mm wide, is about 793.7 units across.
constexpr double UnitsPerInch = 96;

const QString Queue = u"Results"_s;
const QString OtherQueue = u"Other"_s;
const QColor PictureColor(QRgb(0x12C634));
// Its Russian lines end in their own full stops: the box adds none.
const QString NoDefaultPrinterBox = noDefaultPrinterMessage();
const QString InProgress = printingInProgressMessage();

// A line of a message, %1 the printer where it names one.
QString line(const char *format, const QString &printer = {})
{
    const QString text = QString::fromUtf8(format);
    return printer.isEmpty() ? text : text.arg(printer);
}

// The printer as the messages name a queue without a description.
QString named(const QString &queue)
{
    return QString::fromUtf8(PrinterByQueue).arg(queue);
}

// Category k scores 10 + k: every score different, the ranking reversed.
CategoryScores risingScores()
{
    // The list is in category order, so category 1 has 11 and category 20 has 30.
    return CategoryScores(
        {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30});
}

QString colorName(QRgb pixel)
{
    // Gives the #rrggbb form for failure messages.
    return QColor(pixel).name();
}

CupsPrinter *printerOf(TForm2 &form)
{
    // The printer is found as a child object of the window. It therefore goes when the window is
    // destroyed, which the tests of closing rely on.
    return form.findChild<CupsPrinter *>();
}

QPushButton *printoutButton(TForm2 &form)
{
    // Found by object name, so a button renamed in the window gives null here.
    return form.findChild<QPushButton *>(u"Button3"_s);
}

bool showsBusyCursor(const QWidget &window)
{
    return window.cursor().shape() == Qt::BusyCursor;
}

// The job's end: the printer is free, and the window has taken the outcome.
bool jobEnded(TForm2 &form)
{
    // Both are needed: the printer could be free a moment before the window has dealt with the
    // outcome, and boxes read then would be incomplete. The condition also holds before any press,
    // so press first.
    return !printerOf(form)->isPrinting() && !showsBusyCursor(form);
}

// Presses Printout as a user would, waits for the job's end and returns the
// error boxes it brought up.
QList<BoxReading> pressPrintout(TForm2 &form)
{
    // The watcher has to exist before the click, or a box that comes up during it would be missed.
    BoxWatcher watcher;
    QTest::mouseClick(printoutButton(form), Qt::LeftButton);
    // qFail records the failure but does not leave the function, so the caller still gets the
    // boxes seen so far.
    if (!QTest::qWaitFor([&] { return jobEnded(form); }, JobTimeoutMs))
        QTest::qFail("the print job did not end", __FILE__, __LINE__);
    return watcher.boxes();
}

// Prints straight through CupsPrinter and waits for the outcome.
PrintOutcome printDirectly(CupsPrinter &printer, const QString &title, const PageDrawer &drawPage)
{
    // Goes past the window, so a test can draw its own page and see the outcome itself rather than
    // a box.
    const QFuture<PrintOutcome> future = printer.print(title, drawPage);
    // qWaitFor keeps the event loop running, so whatever the job needs from this thread can go on
    // while the test waits.
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, JobTimeoutMs)) {
        QTest::qFail("the print job did not end", __FILE__, __LINE__);
        // Asking an unfinished future for its result would block without a limit, so a made-up
        // failure is returned.
        return PrintOutcome::failed(u"no outcome"_s);
    }
    return future.result();
}

void fillInnerSquare(QPainter &painter, const QRectF &page)
{
    // Leaves a margin of one inch, 96 units, on each side.
    painter.fillRect(page.adjusted(UnitsPerInch, UnitsPerInch, -UnitsPerInch, -UnitsPerInch),
                     Qt::black);
}

// A socket file that nobody listens on, as a scheduler that died leaves it.
QString staleSocket(const QString &path)
{
    // bind() fails when the path already exists, for instance from an earlier run.
    QFile::remove(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // Copies no more than the address can hold and ends the text with a null.
    qstrncpy(address.sun_path, name.constData(), sizeof(address.sun_path));
    // Binding creates the file. Without listen() a connect to it is refused, and the file outlives
    // the descriptor closed below.
    const bool bound
        = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    // The empty string tells the caller that the socket could not be made.
    return bound ? path : QString();
}

// Counts the paints a widget gets.
class PaintCounter : public QObject
{
public:
    // The widget becomes the parent, so the counter is deleted with it and the test need not do
    // so.
    explicit PaintCounter(QWidget *widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison adds 1 for a paint and 0 for other events.
        paints += event->type() == QEvent::Paint;
        // False lets the event go on to the widget, which must still paint itself.
        return false;
    }
};

// A TCP port that nobody listens on now.
int freePort()
{
    // Nothing sets the port in the address, so it is 0 and the system picks a free one at bind().
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    // The address is read back only after a successful bind; if either call fails the port stays
    // 0, which callers take as failure.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// A host that never takes a connection: a listening socket whose queue of
// connections is full, so that the system drops every further SYN and a
// connect waits for its time-out.
class FullListener
{
public:
    // Port 0 means that the set-up failed at some step. Callers check port() before they use the
    // host.
    FullListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // Bound to port 0, so the chosen number has to be read back with getsockname() before
        // anyone can connect.
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
            || ::listen(m_listener, 0) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // A backlog of 0 holds one connection that is never accepted.
        m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
        // The system completes this connection though nobody accepts it, so the call returns and
        // the place in the queue is taken. If it fails the queue is not full, and the port is
        // cleared.
        if (::connect(m_filler, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
            m_port = 0;
    }
    // The filler has to stay open as long as the host is in use. After an early return in the
    // constructor it is still -1, for which close() merely returns an error.
    ~FullListener()
    {
        ::close(m_filler);
        ::close(m_listener);
    }
    // The object owns two descriptors, and a copy would close them a second time.
    Q_DISABLE_COPY_MOVE(FullListener)

    int port() const { return m_port; }

    // Whether a connect to it is waiting for an answer to its SYN.
    bool connectWaiting() const
    {
        // The system's table of TCP sockets shows a connect in progress without touching the
        // connection.
        QFile table(u"/proc/net/tcp"_s);
        if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        // The table writes ports as four hexadecimal digits in capitals: port 8080 appears as
        // :1F90.
        const QByteArray remote = u":%1"_s.arg(m_port, 4, 16, QChar(u'0')).toUpper().toLatin1();
        // The table's code for a socket that has sent its SYN and has no answer yet.
        constexpr char SynSent[] = "02";
        for (const QByteArray &line : table.readAll().split('\n')) {
            // The columns are padded with blanks; simplified() reduces each run to one so that the
            // split gives one field a column.
            const QList<QByteArray> fields = line.simplified().split(' ');
            // Field 2 is the remote address with its port and field 3 the state. The size check
            // passes over the empty line at the end, and the heading does not match the port.
            if (fields.size() > 3 && fields[2].endsWith(remote) && fields[3] == SynSent)
                return true;
        }
        return false;
    }

private:
    int m_listener = -1;
    // Kept as a member because closing it would free the place in the queue.
    int m_filler = -1;
    int m_port = 0;
};

} // namespace

// A macro rather than a function, because QVERIFY2 returns from the function it stands in, and
// that has to be the test itself. The expression is evaluated once, which matters as it usually
// prints a page.
#define REQUIRE_ACCEPTED(expression)                                                               \
    do {                                                                                           \
        const PrintOutcome outcome_ = (expression);                                                \
        QVERIFY2(outcome_.status == PrintOutcome::Status::Accepted && outcome_.message.isEmpty(),  \
                 qPrintable(outcome_.message));                                                    \
    } while (false)

// Fails with the text of the first unexpected box. value(0) gives an empty reading for an empty
// list, where first() must not be called.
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
    // Qt Test calls init() and cleanup() around each row of a table, not just around each
    // function.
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
    void pageTakenThenHeldOrLostIsReported_data();
    void pageTakenThenHeldOrLostIsReported();
    void outsideTextShowsAsText_data();
    void outsideTextShowsAsText();
    void classWithStoppedPrintersIsReported();
    void classPageFollowsItsPrintersPaper_data();
    void classPageFollowsItsPrintersPaper();
    void loginProtectedServerIsReported_data();
    void loginProtectedServerIsReported();
    void lateAnswerLeavesNoJob_data();
    void lateAnswerLeavesNoJob();
    void pressAndCloseWhileThePageIsFollowed();
    void slowPrinterIsNotWaitedOut();
    void pageWaitingBehindOthersIsReported();
    void closingDuringAConnectEndsPromptly();

private:
    QString addQueue(const QString &name, const QStringList &options = {});
    // The results window of risingScores(), ready to print to a queue that
    // is the server's default (Queue where the setup names none) and goes at
    // cleanup.
    PrintScene printScene(PrintSceneSetup setup = {});
    // A ~/.cups/lpoptions of the test's own.
    void writeLpoptions(const QString &text);
    // Waits until the queue has finished expectedJobs jobs, all completed, and
    // returns the only page of the newest one's PDF.
    QImage waitForPage(const QString &queue, int expectedJobs = 1);
    void checkNothingQueued(const QString &queue);

    // Declared before the environment, which takes a reference to it: members are made in this
    // order and destroyed in the reverse.
    PrivateCupsd m_cupsd;
    PrintTestEnvironment m_environment{m_cupsd};
    // The queues and classes that cleanup() has to remove.
    QStringList m_queues;
    // A picture of one colour that nothing else in a box has.
    QString m_picture;
};

void TstPrinting::initTestCase()
{
    // An empty text means that everything is there. Otherwise it completes the sentence given as
    // the reason for the skip.
    const QString missing = PrivateCupsd::missingRequirement();
    if (!missing.isEmpty())
        QSKIP(qPrintable(u"Printing is tested against a private CUPS scheduler, but "_s + missing));
    REQUIRE_OK(m_environment.enter());
    REQUIRE_OK(m_cupsd.start());
    m_picture = m_cupsd.folder() + u"/picture.png"_s;
    // Saved as PNG, which keeps colours exactly; a lossy format would defeat the search for this
    // one colour.
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(PictureColor);
    QVERIFY(picture.save(m_picture));
}

void TstPrinting::cleanupTestCase()
{
    m_cupsd.stop();
}

// Each row starts from the private scheduler's address, whatever the one before it used.
void TstPrinting::init()
{
    m_environment.pointAtPrivateScheduler();
}

void TstPrinting::cleanup()
{
    // The test may have pointed the program at a gate, a dead socket or another server, so this is
    // put back before the queues are removed.
    m_environment.pointAtPrivateScheduler();
    // A leftover file would name a default printer or a paper for the tests that follow.
    QFile::remove(QDir(m_environment.homePath()).filePath(u".cups/lpoptions"_s));
    for (const QString &queue : std::as_const(m_queues)) {
        m_cupsd.removeQueue(queue);
        // Tests share queue names and count the files they find, so pages of an earlier one must
        // not stay behind.
        QDir(m_cupsd.outputFolder(queue)).removeRecursively();
    }
    m_queues.clear();
}

// A failed check here returns from this helper only: the failure is recorded, but the calling test
// goes on.
void TstPrinting::writeLpoptions(const QString &text)
{
    const QDir home(m_environment.homePath());
    QVERIFY(home.mkpath(u".cups"_s));
    QFile file(home.filePath(u".cups/lpoptions"_s));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Appends the line break, so callers pass the line without one.
    QVERIFY(file.write(text.toUtf8() + '\n') > 0);
}

QString TstPrinting::addQueue(const QString &name, const QStringList &options)
{
    // Noted before the queue is made, so that cleanup() also deals with one that was set up only
    // halfway.
    m_queues.append(name);
    return m_cupsd.addPdfQueue(name, options);
}

// The set-up is taken by value because an empty queue name is filled in here.
PrintScene TstPrinting::printScene(PrintSceneSetup setup)
{
    if (setup.queue.isEmpty())
        setup.queue = Queue;
    // Noted even if the set-up fails below; the test sees that in the scene's error.
    m_queues.append(setup.queue);
    return setUpPrintScene(m_cupsd, m_environment, setup, risingScores());
}

QImage TstPrinting::waitForPage(const QString &queue, int expectedJobs)
{
    QString error;
    const QImage page = PrintedPage::waitForPage(m_cupsd, queue, expectedJobs, &error);
    // The failure is recorded here, but the test gets a null image and goes on. Callers that look
    // at the image check currentTestFailed() first.
    if (page.isNull())
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
    return page;
}

// A job could be waiting, finished or already printed to a file, so all three are looked at.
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
    form.Show(scores, SomeCompletionTime);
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
        const QPointF centre
            = QRectF(geometry.bars[k - 1].front).center() + QPointF(layout.chart.topLeft());
        const QRgb pixel = image.pixel(toPixel(layout.onPage(QRectF(centre, QSizeF())).topLeft()));
        QVERIFY2(isNear(pixel, categoryByNumber(k).color),
                 qPrintable(u"bar %1 is %2"_s.arg(k).arg(colorName(pixel))));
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

// The columns are the queue's own paper, the user's choice where there is one, and the paper that
// must win.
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
    // Together with the row above this shows that the fallback is the queue's paper: a fixed A4
    // would pass there and fail here.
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
    CupsPrinter printer(QuickPrintTimings);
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
    form.Show(risingScores(), SomeCompletionTime);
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
    form.Show(risingScores(), SomeCompletionTime);
    const QList<BoxReading> boxes = pressPrintout(form);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, NoDefaultPrinterBox);
    QCOMPARE(boxes.first().icon, QMessageBox::Critical);
    for (const QString &queue : queues)
        checkNothingQueued(queue);
}

void TstPrinting::namedQueueIsMissing_data()
{
    QTest::addColumn<QString>("printerVariable");
    QTest::addColumn<QString>("lpoptions");
    QTest::addColumn<QString>("named"); // in the box
    QTest::newRow("$PRINTER names a missing queue") << u"Missing"_s << QString() << u"Missing"_s;
    QTest::newRow("lpoptions names a removed queue")
        << QString() << u"Default Removed"_s << u"Removed"_s;
}

void TstPrinting::namedQueueIsMissing()
{
    QFETCH(QString, printerVariable);
    QFETCH(QString, lpoptions);
    QFETCH(QString, named);
    // The server's default exists: only the user's choice is wrong.
    REQUIRE_OK(addQueue(Queue));
    REQUIRE_OK(m_cupsd.setServerDefault(Queue));
    if (!printerVariable.isEmpty())
        qputenv("PRINTER", printerVariable.toUtf8());
    if (!lpoptions.isEmpty())
        writeLpoptions(lpoptions);

    TForm2 form;
    form.Show(risingScores(), SomeCompletionTime);
    const QList<BoxReading> boxes = pressPrintout(form);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, printerNotValidMessage(named));
    checkNothingQueued(Queue);
}

void TstPrinting::refusedJobIsReportedWithTheReason()
{
    const QString reason = u"Out of paper, refill tray 2"_s;
    const PrintScene scene = printScene();
    REQUIRE_OK(scene.error);
    REQUIRE_OK(m_cupsd.reject(Queue, reason));
    TForm2 &form = *scene.form;
    const QList<BoxReading> boxes = pressPrintout(form);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().icon, QMessageBox::Critical);
    const QStringList lines = boxes.first().text.split(u'\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], line(JobRefused, named(Queue)));
    // The scheduler's own words name the queue, under their label; the
    // administrator's reason follows, and then what to do.
    QVERIFY2(lines[1].startsWith(line(Reason).section(u'«', 0, 0) + u'«')
                 && lines[1].contains(u'"' + Queue + u'"') && lines[1].endsWith(u"»."_s),
             qPrintable(lines[1]));
    QCOMPARE(lines[2], line(PrinterSays).arg(reason));
    QCOMPARE(lines[3], line(JobRefusedNext));
    checkNothingQueued(Queue);

    // The program goes on: once the queue takes jobs again, Printout prints.
    REQUIRE_OK(m_cupsd.accept(Queue));
    REQUIRE_NO_BOX(pressPrintout(form));
    waitForPage(Queue);
}

void TstPrinting::stoppedQueueIsReported()
{
    const QString reason = u"Toner is being replaced"_s;
    const PrintScene scene = printScene();
    REQUIRE_OK(scene.error);
    REQUIRE_OK(m_cupsd.disable(Queue, reason));
    const QList<BoxReading> boxes = pressPrintout(*scene.form);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text,
             QStringList({line(QueueStopped, named(Queue)), line(PrinterSays).arg(reason),
                          line(QueueStoppedNext)})
                 .join(u'\n'));
    // It will print: a warning, not an error.
    QCOMPARE(boxes.first().icon, QMessageBox::Warning);
    // Held, not lost: it prints once the queue goes again.
    QCOMPARE(m_cupsd.activeJobs(Queue), 1);
    // So the results count as printed: closing them asks nothing.
    {
        BoxWatcher closing;
        QVERIFY(scene.form->close());
        QVERIFY2(closing.boxes().isEmpty(), qPrintable(closing.texts()));
    }
    REQUIRE_OK(m_cupsd.enable(Queue));
    waitForPage(Queue);
}

void TstPrinting::oneJobWhileTheServerIsSlow_data()
{
    // How many presses the row makes: the first starts the job and each further one should bring
    // up a box.
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("a double click") << 2 << true;
    QTest::newRow("ten quick clicks") << 10 << false;
}

void TstPrinting::oneJobWhileTheServerIsSlow()
{
    QFETCH(int, clicks);
    QFETCH(bool, doubleClick);
    const PrintScene scene = printScene({.gated = true});
    REQUIRE_OK(scene.error);
    ServerGate &gate = *scene.gate;
    gate.close();
    TForm2 &form = *scene.form;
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
        QCOMPARE(box.text, InProgress);

    gate.open();
    QTRY_VERIFY_WITH_TIMEOUT(jobEnded(form), JobTimeoutMs);
    QCOMPARE(watcher.boxes().size(), clicks - 1);
    QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
    m_environment.pointAtPrivateScheduler();
    waitForPage(Queue, 1);
}

void TstPrinting::secondPrintWhileDrawingIsRefused()
{
    REQUIRE_OK(addQueue(Queue));
    REQUIRE_OK(m_cupsd.setServerDefault(Queue));

    // The drawing runs on this thread and could bring a nested event loop,
    // and with it a second job.
    CupsPrinter printer(QuickPrintTimings);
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
    QCOMPARE(inner.message, InProgress);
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
    constexpr std::chrono::seconds limit{2};
    const PrintScene scene = printScene({.gated = true, .timeout = limit});
    REQUIRE_OK(scene.error);
    ServerGate &gate = *scene.gate;
    gate.close();
    QElapsedTimer clock;
    clock.start();
    const QList<BoxReading> boxes = pressPrintout(*scene.form);
    const auto took = std::chrono::milliseconds(clock.elapsed());

    QCOMPARE(boxes.size(), 1);
    static const QRegularExpression format(u"^CUPS Error\\.  Code: (\\d+)\\.\\n(.+)$"_s);
    const QRegularExpressionMatch match = format.match(boxes.first().text);
    QVERIFY2(match.hasMatch(), qPrintable(boxes.first().text));
    QCOMPARE(match.captured(1).toInt(), int(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE));
    QCOMPARE(match.captured(2), line(ServiceSilent).arg(u"2\u00A0секунды"_s));
    // The limit holds the whole job, not each of its requests.
    QVERIFY2(took >= limit && took < limit + std::chrono::seconds(2),
             qPrintable(u"%1 ms"_s.arg(took.count())));
    QVERIFY(gate.connections() >= 1);
    gate.open();
    checkNothingQueued(Queue);
}

void TstPrinting::closingWithAJobUnderWayEndsPromptly()
{
    PrintScene scene = printScene({.gated = true});
    REQUIRE_OK(scene.error);
    ServerGate &gate = *scene.gate;
    gate.close();
    std::unique_ptr<TForm2> &form = scene.form;
    QCOMPARE(printerOf(*form)->timings().timeout, JobTimings().timeout);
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
    m_environment.pointAt(path);

    TForm2 form;
    form.Show(risingScores(), SomeCompletionTime);
    const QList<BoxReading> boxes = pressPrintout(form);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().icon, QMessageBox::Critical);
    const QString text = boxes.first().text;
    // The system's reason, if any, under its label between what happened and
    // what to do.
    static const QRegularExpression format(
        u"^CUPS Error\\.  Code: (\\d+)\\.\\n"_s
        + QRegularExpression::escape(line(ServiceUnreachable)) + u"(\\nПричина: «.+»\\.)?\\n"_s
        + QRegularExpression::escape(line(ServiceUnreachableNext)) + u'$');
    const QRegularExpressionMatch match = format.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text));
    QCOMPARE(match.captured(1).toInt(), int(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE));
    QVERIFY2(!text.contains(u"Bad file descriptor"_s) && !text.contains(u"Success"_s),
             qPrintable(text));
}

void TstPrinting::pageTakenThenHeldOrLostIsReported_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("backendMode");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QString>("firstLine");
    // The lines between the first and the last; none to check where the
    // printer's message comes and goes as the backend is run again.
    QTest::addColumn<QStringList>("more");
    // The last line: what to do, or what follows.
    QTest::addColumn<QString>("next");
    // Held, not lost: the page prints once the printer goes again.
    QTest::addColumn<bool>("waits");

    const QString printer = u"«Кабинет 12» (Results)"_s;
    const QString noPaper = u"Нет бумаги"_s;
    const QString noPaperLine = u"Сообщение принтера: «Нет бумаги»."_s;
    const QStringList failsOutOfPaper{u"exit=1"_s, u"state=media-empty-error"_s,
                                      u"message="_s + noPaper, u"delay=0.3"_s};
    const auto policy = [](const QString &name) {
        return QStringList{u"-o"_s, u"printer-error-policy="_s + name};
    };
    const QString stopped = line(QueueStopped, printer);

    QTest::newRow("the printer fails, abort-job")
        << policy(u"abort-job"_s) << failsOutOfPaper << QMessageBox::Critical
        << line(JobAborted, printer) << QStringList{noPaperLine} << line(JobAbortedNext) << false;
    QTest::newRow("the printer fails, retry-job")
        << policy(u"retry-job"_s) << failsOutOfPaper << QMessageBox::Warning
        << line(HeldForResources, printer) << QStringList{noPaperLine} << line(HeldForResourcesNext)
        << true;
    QTest::newRow("the printer fails, retry-current-job")
        << policy(u"retry-current-job"_s) << failsOutOfPaper << QMessageBox::Warning
        << line(PrinterTrouble, printer) << QStringList() << line(PrinterTroubleNext) << true;
    QTest::newRow("the printer fails, stop-printer")
        << policy(u"stop-printer"_s) << failsOutOfPaper << QMessageBox::Warning << stopped
        << QStringList{noPaperLine} << line(QueueStoppedNext) << true;
    QTest::newRow("the backend stops the queue (exit 4)")
        << policy(u"abort-job"_s) << QStringList{u"exit=4"_s, u"message="_s + noPaper}
        << QMessageBox::Warning << stopped << QStringList{noPaperLine} << line(QueueStoppedNext)
        << true;
    QTest::newRow("the device wants a login (exit 2)")
        << policy(u"abort-job"_s) << QStringList{u"exit=2"_s} << QMessageBox::Warning
        << line(HeldForLogin, printer) << QStringList() << line(HeldForLoginNext) << true;
    QTest::newRow("a queue that holds every job")
        << QStringList{u"-o"_s, u"job-hold-until-default=indefinite"_s} << QStringList()
        << QMessageBox::Warning << line(HeldUntilReleased, printer) << QStringList()
        << line(HeldUntilReleasedNext) << true;
    const QString offline = u"The printer may not exist or is unavailable at this time."_s;
    const QString offlineLine
        = u"Сообщение принтера: «The printer may not exist or is unavailable at this time»."_s;
    QTest::newRow("a printer switched off")
        << policy(u"abort-job"_s)
        << QStringList{u"state=connecting-to-device"_s, u"message="_s + offline, u"delay=60"_s}
        << QMessageBox::Warning << line(PrinterUnreachable, printer) << QStringList{offlineLine}
        << line(PrinterUnreachableNext) << true;
    // CUPS's ipp backend to an address where nothing listens: the printer
    // stays "processing", with the message and no reason.
    QTest::newRow("a printer switched off, said in its message alone")
        << policy(u"abort-job"_s) << QStringList{u"message="_s + offline, u"delay=60"_s}
        << QMessageBox::Warning << line(PrinterUnreachable, printer) << QStringList{offlineLine}
        << line(PrinterUnreachableNext) << true;
}

void TstPrinting::pageTakenThenHeldOrLostIsReported()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, backendMode);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QString, firstLine);
    QFETCH(QStringList, more);
    QFETCH(QString, next);
    QFETCH(bool, waits);
    const PrintScene scene
        = printScene({.queueOptions = QStringList{u"-D"_s, u"Кабинет 12"_s} + options,
                      .backendMode = backendMode});
    REQUIRE_OK(scene.error);
    QElapsedTimer clock;
    clock.start();
    const QList<BoxReading> boxes = pressPrintout(*scene.form);
    // On the first press, within the job's limit.
    QVERIFY2(clock.elapsed() < JobTimings().timeout.count(),
             qPrintable(u"%1 ms"_s.arg(clock.elapsed())));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().icon, icon);
    const QStringList lines = boxes.first().text.split(u'\n');
    QVERIFY2(lines.size() >= 2, qPrintable(boxes.first().text));
    QCOMPARE(lines.first(), firstLine);
    QCOMPARE(lines.last(), next);
    if (!more.isEmpty())
        QCOMPARE(lines.mid(1, lines.size() - 2), more);
    QCOMPARE(m_cupsd.activeJobs(Queue), waits ? 1 : 0);
    QVERIFY(m_cupsd.pdfFiles(Queue).isEmpty());
}

void TstPrinting::outsideTextShowsAsText_data()
{
    QTest::addColumn<QString>("description"); // the queue's printer-info
    QTest::addColumn<QString>("message"); // the printer's, from the backend
    QTest::addColumn<QString>("shownDescription");
    QTest::addColumn<QString>("shownMessage");

    // For text that should come out unchanged: the expected pair repeats the given one.
    const auto same = [](const QString &description, const QString &message) {
        return std::tuple(description, message, description, message);
    };
    // Spreads the four parts of a tuple over the columns in their order.
    const auto row = [](const char *name, const std::tuple<QString, QString, QString, QString> &r) {
        QTest::newRow(name) << std::get<0>(r) << std::get<1>(r) << std::get<2>(r) << std::get<3>(r);
    };
    row("plain", same(u"Кабинет 12"_s, u"Нет бумаги"_s));
    row("bold", same(u"<b>Кабинет</b> 12"_s, u"<b>Нет бумаги</b>, <i>позвоните</i>"_s));
    row("links",
        same(u"<a href=\"http://example.invalid/\">Кабинет</a> 12"_s,
             u"<a href=\"http://example.invalid/\">ссылка</a>"_s));
    // The path leads to a real picture, made in initTestCase(), so markup taken seriously would
    // show its colour in the box.
    row("an image", same(u"Кабинет 12"_s, u"<img src=\"file://%1\">"_s.arg(m_picture)));
    // Entities must not be decoded: the user sees the letters &lt; and not a bracket.
    row("an entity", same(u"Кабинет &lt;12&gt;"_s, u"&lt;b&gt;Нет бумаги&amp;"_s));
    // The five characters taken 2000 times make 10,000. The text is cut to 300, the blank at its
    // end goes, and an ellipsis follows 299 characters.
    row("10,000 characters in words",
        std::tuple(u"Кабинет 12"_s, u"слов "_s.repeated(2000), u"Кабинет 12"_s,
                   u"слов "_s.repeated(60).chopped(1) + u'…'));
    // Without a blank at the cut all 300 characters stay, and the ellipsis follows them.
    row("10,000 characters in one word",
        std::tuple(u"Кабинет 12"_s, QString(10000, u'ж'), u"Кабинет 12"_s,
                   QString(300, u'ж') + u'…'));
    // Each line break or tab becomes a blank, so outside text cannot add lines of its own to the
    // box.
    row("line breaks and tabs",
        std::tuple(u"Кабинет\n12\tвторой этаж"_s, u"Нет бумаги"_s, u"Кабинет 12 второй этаж"_s,
                   u"Нет бумаги"_s));
    // The characters that turn the direction of writing are dropped, since they would reorder the
    // text around them.
    row("a right-to-left override",
        std::tuple(u"\u202EКабинет 12"_s, u"Нет \u202Eбумаги\u202C"_s, u"Кабинет 12"_s,
                   u"Нет бумаги"_s));
}

// What a print server says (a queue's description, a printer's message) is
// shown as the characters it is, tamed: never as markup, a link or a
// picture, and in a box no wider than the screen.
void TstPrinting::outsideTextShowsAsText()
{
    QFETCH(QString, description);
    QFETCH(QString, message);
    QFETCH(QString, shownDescription);
    QFETCH(QString, shownMessage);
    const PrintScene scene = printScene(
        {.queueOptions = {u"-D"_s, description, u"-o"_s, u"printer-error-policy=abort-job"_s},
         .backendMode = {u"exit=1"_s, u"message="_s + message, u"delay=0.3"_s}});
    REQUIRE_OK(scene.error);

    const QList<BoxReading> boxes = pressPrintout(*scene.form);
    QCOMPARE(boxes.size(), 1);
    const BoxReading &box = boxes.first();
    // Where a word is too long for a line, zero-width spaces let it break.
    QCOMPARE(
        QString(box.text).remove(QChar(ZeroWidthSpace)),
        QStringList({line(JobAborted, line(PrinterWithDescription).arg(shownDescription, Queue)),
                     line(PrinterSays).arg(shownMessage), line(JobAbortedNext)})
            .join(u'\n'));
    QVERIFY(box.textFits);
    QCOMPARE(box.format, Qt::PlainText);
    const QColor link = scene.form->palette().color(QPalette::Link);
    int linkPixels = 0;
    int picturePixels = 0;
    for (int y = 0; y < box.picture.height(); ++y) {
        for (int x = 0; x < box.picture.width(); ++x) {
            const QRgb pixel = box.picture.pixel(x, y);
            linkPixels += pixel == link.rgb();
            picturePixels += pixel == PictureColor.rgb();
        }
    }
    QCOMPARE(linkPixels, 0);
    QCOMPARE(picturePixels, 0);
    QVERIFY2(box.frame.width() <= box.screen.width(),
             qPrintable(
                 u"%1 px wide on a screen of %2"_s.arg(box.frame.width()).arg(box.screen.width())));
}

void TstPrinting::classWithStoppedPrintersIsReported()
{
    const QString reason = u"Нет бумаги"_s;
    const QString klass = u"Kabinet"_s;
    REQUIRE_OK(addQueue(Queue));
    REQUIRE_OK(addQueue(OtherQueue));
    m_queues.append(klass);
    REQUIRE_OK(m_cupsd.addClass(klass, {Queue, OtherQueue}));
    REQUIRE_OK(m_cupsd.setServerDefault(klass));
    REQUIRE_OK(m_cupsd.disable(Queue, reason));
    REQUIRE_OK(m_cupsd.disable(OtherQueue, reason));

    TForm2 form;
    form.Show(risingScores(), SomeCompletionTime);
    const QList<BoxReading> boxes = pressPrintout(form);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().icon, QMessageBox::Warning);
    QCOMPARE(boxes.first().text,
             QStringList({line(ClassStopped, named(klass)), line(PrinterSays).arg(reason),
                          line(ClassStoppedNext)})
                 .join(u'\n'));
    QCOMPARE(m_cupsd.activeJobs(klass), 1);

    // The page waits, and comes out of the first printer that goes again.
    REQUIRE_OK(m_cupsd.enable(OtherQueue));
    QTRY_COMPARE_WITH_TIMEOUT(m_cupsd.pdfFiles(OtherQueue).size(), 1, JobTimeoutMs);
    QVERIFY(m_cupsd.pdfFiles(Queue).isEmpty());
}

void TstPrinting::classPageFollowsItsPrintersPaper_data()
{
    QTest::addColumn<QStringList>("memberPapers");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::newRow("a class of Letter queues")
        << QStringList{u"Letter"_s, u"Letter"_s} << QPageSize::Letter;
    // Members with different papers: the first one's must be used, though the larger sheet comes
    // second.
    QTest::newRow("a class of an A5 and a Letter queue")
        << QStringList{u"A5"_s, u"Letter"_s} << QPageSize::A5;
}

void TstPrinting::classPageFollowsItsPrintersPaper()
{
    QFETCH(QStringList, memberPapers);
    QFETCH(QPageSize::PageSizeId, paper);
    QStringList members;
    for (const QString &memberPaper : memberPapers) {
        members.append(u"Member%1"_s.arg(members.size() + 1));
        REQUIRE_OK(addQueue(members.last(), {u"-o"_s, u"PageSize="_s + memberPaper}));
    }
    const QString klass = u"Kabinet"_s;
    m_queues.append(klass);
    REQUIRE_OK(m_cupsd.addClass(klass, members));
    REQUIRE_OK(m_cupsd.setServerDefault(klass));

    QRectF page;
    CupsPrinter printer(QuickPrintTimings);
    REQUIRE_ACCEPTED(
        printDirectly(printer, u"class"_s, [&page](QPainter &painter, const QRectF &sheet) {
            page = sheet;
            fillInnerSquare(painter, sheet);
        }));
    const QRectF expected = sheetInUnits(paper);
    QVERIFY2(qAbs(page.width() - expected.width()) <= 1
                 && qAbs(page.height() - expected.height()) <= 1,
             qPrintable(u"page %1 x %2"_s.arg(page.width()).arg(page.height())));
    // It went to one of the class's printers.
    QTRY_COMPARE_WITH_TIMEOUT(
        m_cupsd.pdfFiles(members[0]).size() + m_cupsd.pdfFiles(members[1]).size(), 1, JobTimeoutMs);
}

void TstPrinting::loginProtectedServerIsReported_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::newRow("no terminal") << false;
    QTest::newRow("a controlling terminal") << true;
}

void TstPrinting::loginProtectedServerIsReported()
{
    QFETCH(bool, terminal);
    if (terminal) {
        // The same row again in a process of its own, whose controlling
        // terminal is a pseudo-terminal of script's, where libcups' own
        // password prompt would wait for a user; script's input stays open.
        constexpr int ChildTimeoutMs = 30000;
        const QString script = QStandardPaths::findExecutable(u"script"_s);
        if (script.isEmpty())
            QSKIP("script (bsdutils) is not installed");
        const QString command = u"'%1' 'loginProtectedServerIsReported:no terminal'"_s.arg(
            QCoreApplication::applicationFilePath());
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(script, {u"-qec"_s, command, u"/dev/null"_s});
        QVERIFY(child.waitForStarted());
        const bool ended = child.waitForFinished(ChildTimeoutMs);
        const QString output = QString::fromLocal8Bit(child.readAll());
        if (!ended)
            child.kill();
        QVERIFY2(ended, qPrintable(u"still waiting, for a password at its terminal?\n"_s + output));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(output));
        return;
    }

    PrivateCupsd server;
    const int port = freePort();
    QVERIFY(port > 0);
    server.setTcpPort(port);
    REQUIRE_OK(server.start());
    REQUIRE_OK(server.addPdfQueue(Queue, {u"-o"_s, u"printer-op-policy=login"_s}));
    REQUIRE_OK(server.setServerDefault(Queue));
    // Over TCP, where nobody is logged in by the socket's peer credentials.
    qputenv("CUPS_SERVER", u"127.0.0.1:%1"_s.arg(port).toLatin1());

    constexpr std::chrono::seconds limit{5};
    auto form = std::make_unique<TForm2>(quickPrintTimings(limit));
    form->Show(risingScores(), SomeCompletionTime);
    QElapsedTimer clock;
    clock.start();
    const QList<BoxReading> boxes = pressPrintout(*form);
    QVERIFY2(clock.elapsed() < std::chrono::milliseconds(limit).count(),
             qPrintable(u"%1 ms"_s.arg(clock.elapsed())));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().icon, QMessageBox::Critical);
    QCOMPARE(boxes.first().text, line(JobRefused, named(Queue)) + u'\n' + line(LoginRequired));
    QCOMPARE(server.activeJobs(Queue), 0);
    QVERIFY(server.pdfFiles(Queue).isEmpty());

    // The program then closes at once.
    clock.restart();
    form.reset();
    QVERIFY2(clock.elapsed() < 2000, qPrintable(u"%1 ms"_s.arg(clock.elapsed())));
}

void TstPrinting::lateAnswerLeavesNoJob_data()
{
    // The request whose answer is held back. The two rows lose the answer at different stages of
    // the job.
    QTest::addColumn<int>("operation");
    // The job's number never reaches the program.
    QTest::newRow("Create-Job") << int(IPP_OP_CREATE_JOB);
    // The page is in the queue, and would print after the box.
    QTest::newRow("Send-Document") << int(IPP_OP_SEND_DOCUMENT);
}

void TstPrinting::lateAnswerLeavesNoJob()
{
    QFETCH(int, operation);
    // A printer slow enough for the page to be still there when the
    // program gives up.
    const PrintScene scene = printScene(
        {.backendMode = {u"delay=60"_s}, .gated = true, .timeout = std::chrono::seconds(1)});
    REQUIRE_OK(scene.error);
    ServerGate &gate = *scene.gate;
    gate.holdAnswersTo(operation);
    const QList<BoxReading> boxes = pressPrintout(*scene.form);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text,
             u"CUPS Error.  Code: %1.\n"_s.arg(int(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE))
                 + line(ServiceSilent).arg(secondsText(1)));
    QVERIFY(gate.heldBytes() > 0);
    // Nothing waits in the queue, nor prints after the box.
    QCOMPARE(m_cupsd.activeJobs(Queue), 0);
    QCOMPARE(m_cupsd.completedJobs(Queue), 0);
    QVERIFY(m_cupsd.pdfFiles(Queue).isEmpty());
    gate.open();
}

void TstPrinting::pressAndCloseWhileThePageIsFollowed()
{
    // A printer that takes its time over the page: the job is under way.
    PrintScene scene = printScene({.backendMode = {u"delay=60"_s}});
    REQUIRE_OK(scene.error);
    std::unique_ptr<TForm2> &form = scene.form;
    BoxWatcher watcher;
    QTest::mouseClick(printoutButton(*form), Qt::LeftButton);
    // Taken, and followed.
    QTRY_COMPARE_WITH_TIMEOUT(m_cupsd.activeJobs(Queue), 1, JobTimeoutMs);
    QVERIFY(printerOf(*form)->isPrinting());
    QTest::mouseClick(printoutButton(*form), Qt::LeftButton);
    QTRY_COMPARE(watcher.boxes().size(), 1);
    QCOMPARE(watcher.boxes().first().text, InProgress);
    QCOMPARE(m_cupsd.activeJobs(Queue), 1);

    QElapsedTimer clock;
    clock.start();
    form.reset();
    QVERIFY2(clock.elapsed() < 2000, qPrintable(u"%1 ms"_s.arg(clock.elapsed())));
    QCoreApplication::processEvents();
    QCOMPARE(watcher.boxes().size(), 1);
}

void TstPrinting::slowPrinterIsNotWaitedOut()
{
    const PrintScene scene = printScene({.backendMode = {u"delay=60"_s}});
    REQUIRE_OK(scene.error);
    QElapsedTimer clock;
    clock.start();
    REQUIRE_NO_BOX(pressPrintout(*scene.form));
    // Printing without trouble for a few seconds is enough: the job's bound
    // of 15 seconds is not waited out.
    QVERIFY2(clock.elapsed() < JobTimings().timeout.count() / 2,
             qPrintable(u"%1 ms"_s.arg(clock.elapsed())));
    QCOMPARE(m_cupsd.activeJobs(Queue), 1);
}

void TstPrinting::pageWaitingBehindOthersIsReported()
{
    // Another page takes the printer for a minute.
    constexpr std::chrono::seconds limit{2};
    const PrintScene scene = printScene({.backendMode = {u"delay=60"_s}, .timeout = limit});
    REQUIRE_OK(scene.error);
    // Its page is followed no longer than needed here.
    CupsPrinter other(quickPrintTimings(std::chrono::seconds(1)));
    REQUIRE_ACCEPTED(printDirectly(other, u"other"_s, fillInnerSquare));
    QCOMPARE(m_cupsd.activeJobs(Queue), 1);

    QElapsedTimer clock;
    clock.start();
    const QList<BoxReading> boxes = pressPrintout(*scene.form);
    // Watched to the end of its bound, then left to its turn with a word
    // that it is to come.
    QVERIFY2(clock.elapsed() >= std::chrono::milliseconds(limit).count(),
             qPrintable(u"%1 ms"_s.arg(clock.elapsed())));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().icon, QMessageBox::Warning);
    QCOMPARE(boxes.first().text,
             line(WaitsBehindOthers, named(Queue)) + u'\n' + line(WaitsBehindOthersNext));
    QCOMPARE(m_cupsd.activeJobs(Queue), 2);
    // It will print: the results count as printed.
    BoxWatcher closing;
    QVERIFY(scene.form->close());
    QVERIFY2(closing.boxes().isEmpty(), qPrintable(closing.texts()));
}

void TstPrinting::closingDuringAConnectEndsPromptly()
{
    FullListener host;
    QVERIFY(host.port() > 0);
    m_environment.pointAt(u"127.0.0.1:%1"_s.arg(host.port()));

    auto form = std::make_unique<TForm2>();
    form->Show(risingScores(), SomeCompletionTime);
    BoxWatcher watcher;
    QTest::mouseClick(printoutButton(*form), Qt::LeftButton);
    QTRY_VERIFY(host.connectWaiting());

    QElapsedTimer clock;
    clock.start();
    form.reset();
    QVERIFY2(clock.elapsed() < 2000, qPrintable(u"%1 ms"_s.arg(clock.elapsed())));
    QCoreApplication::processEvents();
    QVERIFY2(watcher.boxes().isEmpty(), qPrintable(watcher.texts()));
}

PROFTEST_TEST_MAIN(TstPrinting)

#include "tst_printing.moc"
