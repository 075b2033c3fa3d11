// Every way a page can vanish on its way to paper, made to happen against
// private print servers: the page is printed only where the print server
// says so; a lost page says so, and its results stay unprinted, so that
// closing them asks; a page that waits says what it waits for and counts as
// printed. The box comes on the first press, within the job's bound, and
// the window closes at once.

#include "categoryscores.h"
#include "cupsprinter.h"
#include "errorboxes.h"
#include "printmessages.h"
#include "printscene.h"
#include "printtestenvironment.h"
#include "printtimings.h"
#include "privatecupsd.h"
#include "questionanswers.h"
#include "servergate.h"
#include "stalledlookup.h"
#include "testmain.h"
#include "tform2.h"

#include "upgradestub.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <cups/cups.h>

#include <chrono>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace PrintMessages;
using namespace std::chrono_literals;

namespace {

constexpr int JobTimeoutMs = 20000;
// Closing a window never waits longer, whatever the print server does.
constexpr qint64 ClosingLimitMs = 2000;
// The bound of the jobs here: short, so that the silent rows end soon.
constexpr std::chrono::milliseconds Bound = 2s;

const QString Queue = u"Results"_s;
// Set for a row run in a process of its own: it says when its window closed.
constexpr char ReportClosing[] = "PROFTEST_REPORT_CLOSING";

// What is done to the print server, and when.
enum class Fault {
    DefaultQueueDeleted, // before the press
    QueueStopped,
    QueueDeletedWhileThePageWaits, // behind another page, as the job is looked at
    NameLookupNeverEnds,
    NameUnknown,
    // The scheduler is killed once it has answered this step, before the
    // answer reaches the program, and comes back without what it had not
    // saved (its jobs), or stays away.
    KilledAfterCreateJob,
    KilledAfterSendDocument,
    KilledDuringTheFollow,
    KilledDuringTheFollowAndBack,
    // A scheduler that keeps no job history: a job is gone as soon as it ends.
    NoHistoryPrinterFails,
    NoHistoryPagePrinted,
    // The queue's network printer: an ipp:// address where nothing listens.
    NetworkPrinterSwitchedOff,
    // A print server that wants encryption: with a certificate that has
    // expired, or one that cannot give it at all (426 to the upgrade too).
    BrokenCertificate,
    EncryptionUnavailable,
    // A remote scheduler's answer to a queue it does not share.
    QueueNotShared,
    // The queue's page quota used up by an earlier page.
    QuotaUsedUp,
};

bool killsScheduler(Fault fault)
{
    return fault == Fault::KilledAfterCreateJob || fault == Fault::KilledAfterSendDocument
        || fault == Fault::KilledDuringTheFollow || fault == Fault::KilledDuringTheFollowAndBack;
}

bool keepsNoHistory(Fault fault)
{
    return fault == Fault::NoHistoryPrinterFails || fault == Fault::NoHistoryPagePrinted;
}

// A TCP port on this machine where nothing listens.
int deadPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

CategoryScores risingScores()
{
    return CategoryScores(
        {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30});
}

QPushButton *printoutButton(TForm2 &form)
{
    return form.findChild<QPushButton *>(u"Button3"_s);
}

bool jobEnded(TForm2 &form)
{
    return !form.findChild<CupsPrinter *>()->isPrinting()
        && form.cursor().shape() != Qt::BusyCursor;
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class TstLostPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void everyLostPageIsReported_data();
    void everyLostPageIsReported();
    void processEndsSoonAfterClosing();

private:
    PrivateCupsd m_cupsd;
    PrintTestEnvironment m_environment{m_cupsd};
};

void TstLostPages::initTestCase()
{
    const QString missing = PrivateCupsd::missingRequirement();
    if (!missing.isEmpty())
        QSKIP(qPrintable(u"Printing is tested against a private CUPS scheduler, but "_s + missing));
    REQUIRE_OK(m_environment.enter());
    REQUIRE_OK(m_cupsd.start());
}

void TstLostPages::cleanupTestCase()
{
    m_cupsd.stop();
}

void TstLostPages::cleanup()
{
    m_environment.pointAtPrivateScheduler();
    m_cupsd.removeQueue(Queue);
}

void TstLostPages::everyLostPageIsReported_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QMessageBox::Icon>("icon");
    // The box's text, with the queue and the print server in braces.
    QTest::addColumn<QString>("text");
    // Closing the results then asks nothing.
    QTest::addColumn<bool>("countsAsPrinted");
    // From the press to the box, at most.
    QTest::addColumn<int>("boxWithinMs");

    const int bound = int(Bound.count());
    const QString unavailable
        = u"CUPS Error.  Code: %1.\n"_s.arg(int(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE));
    const QString queue = QString::fromUtf8(PrinterByQueue).arg(u"{queue}"_s);
    const auto line = [](const char *text) {
        return QString::fromUtf8(text);
    };
    const auto lines = [](const QStringList &all) {
        return all.join(u'\n');
    };

    QTest::newRow("the default queue deleted")
        << Fault::DefaultQueueDeleted << QMessageBox::Critical << noDefaultPrinterMessage() << false
        << bound;
    QTest::newRow("a stopped queue")
        << Fault::QueueStopped << QMessageBox::Warning
        << lines({line(QueueStopped).arg(queue), line(PrinterSays).arg(u"Paused"_s),
                  line(QueueStoppedNext)})
        << true << bound;
    const QString vanished = lines({line(JobVanished).arg(queue), line(PrintAgain)});
    QTest::newRow("the queue deleted while the page waits")
        << Fault::QueueDeletedWhileThePageWaits << QMessageBox::Critical << vanished << false
        << bound;
    QTest::newRow("a name lookup that never ends")
        << Fault::NameLookupNeverEnds << QMessageBox::Critical
        << unavailable + line(ServerNameSilent).arg(u"{server}"_s, u"2\u00A0секунды"_s) << false
        << bound + 1000;
    QTest::newRow("a name that no one knows")
        << Fault::NameUnknown << QMessageBox::Critical
        << unavailable + line(ServerNameUnknown).arg(u"{server}"_s) << false << bound;

    QTest::newRow("killed after Create-Job, back without the job")
        << Fault::KilledAfterCreateJob << QMessageBox::Critical << vanished << false << bound;
    QTest::newRow("killed after Send-Document, back without the job")
        << Fault::KilledAfterSendDocument << QMessageBox::Critical << vanished << false << bound;
    QTest::newRow("killed during the follow, not back")
        << Fault::KilledDuringTheFollow << QMessageBox::Critical
        << line(ServerLostJob).arg(queue, u"{seconds}"_s) << false << bound + 1000;
    QTest::newRow("killed during the follow, back without the job")
        << Fault::KilledDuringTheFollowAndBack << QMessageBox::Critical << vanished << false
        << bound;
    QTest::newRow("no job history, the printer fails")
        << Fault::NoHistoryPrinterFails << QMessageBox::Critical
        << lines({line(JobAborted).arg(queue), line(JobAbortedNext)}) << false << bound;
    QTest::newRow("no job history, the page printed")
        << Fault::NoHistoryPagePrinted << QMessageBox::NoIcon << QString() << true << bound;
    // With the program's own times: the printer's backend takes seconds to
    // find that nothing answers.
    QTest::newRow("the network printer switched off")
        << Fault::NetworkPrinterSwitchedOff << QMessageBox::Warning
        << lines({line(PrinterUnreachable).arg(queue),
                  line(PrinterSays)
                      .arg(u"The printer may not exist or is unavailable at this time"_s),
                  line(PrinterUnreachableNext)})
        << true << int(JobTimings().timeout.count());
    const QString insecure
        = u"CUPS Error.  Code: %1.\n"_s.arg(int(IPP_STATUS_ERROR_CUPS_UPGRADE_REQUIRED))
        + lines({line(SecureConnectionFailed), line(SecureConnectionFailedNext)});
    QTest::newRow("a broken certificate")
        << Fault::BrokenCertificate << QMessageBox::Critical << insecure << false << bound;
    QTest::newRow("encryption asked for and not given")
        << Fault::EncryptionUnavailable << QMessageBox::Critical << insecure << false << bound;
    // The print service's words under their label, between what happened and
    // what to do.
    QTest::newRow("a queue that is not shared")
        << Fault::QueueNotShared << QMessageBox::Critical
        << lines({line(JobRefused).arg(queue),
                  line(Reason).arg(u"The printer or class is not shared"_s),
                  line(PrintingNotPermitted).arg(queue)})
        << false << bound;
    QTest::newRow("the quota used up")
        << Fault::QuotaUsedUp << QMessageBox::Critical
        << lines({line(JobRefused).arg(queue), line(Reason).arg(u"Quota limit reached"_s),
                  line(JobRefusedNext)})
        << false << bound;
}

void TstLostPages::everyLostPageIsReported()
{
    QFETCH(Fault, fault);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QString, text);
    QFETCH(bool, countsAsPrinted);
    QFETCH(int, boxWithinMs);

    // A scheduler of the row's own where the row kills it or sets it up
    // otherwise.
    std::unique_ptr<PrivateCupsd> own;
    if (killsScheduler(fault) || keepsNoHistory(fault)) {
        own = std::make_unique<PrivateCupsd>();
        if (keepsNoHistory(fault))
            own->setExtraConfiguration({u"PreserveJobHistory No"_s});
        REQUIRE_OK(own->start());
    }
    PrivateCupsd &cupsd = own ? *own : m_cupsd;

    QStringList backendMode;
    if (fault == Fault::QueueDeletedWhileThePageWaits || killsScheduler(fault))
        backendMode = {u"delay=60"_s};
    else if (fault == Fault::NoHistoryPrinterFails)
        backendMode = {u"delay=0.3"_s, u"exit=1"_s};
    PrintScene scene = setUpPrintScene(cupsd, m_environment,
                                       {.queue = Queue,
                                        .backendMode = backendMode,
                                        .gated = true,
                                        .timeout = Bound,
                                        .timings = fault == Fault::NetworkPrinterSwitchedOff
                                            ? std::optional(JobTimings())
                                            : std::nullopt},
                                       risingScores());
    REQUIRE_OK(scene.error);
    ServerGate &gate = *scene.gate;
    std::unique_ptr<TForm2> &form = scene.form;
    const QString server = u"print.school.example"_s;
    std::unique_ptr<StalledLookup> lookup;
    std::unique_ptr<UpgradeStub> stub;
    std::unique_ptr<CupsPrinter> other;
    int heldOperation = 0;

    switch (fault) {
    case Fault::DefaultQueueDeleted:
        REQUIRE_OK(m_cupsd.removeQueue(Queue));
        break;
    case Fault::QueueStopped:
        // As cupsdisable leaves it without a reason.
        REQUIRE_OK(m_cupsd.disable(Queue, u"Paused"_s));
        break;
    case Fault::QueueDeletedWhileThePageWaits: {
        // Another page takes the printer for a minute.
        other = std::make_unique<CupsPrinter>(quickPrintTimings(1s));
        const QFuture<PrintOutcome> ahead
            = other->print(u"ahead"_s, [](QPainter &, const QRectF &) {});
        QTRY_VERIFY_WITH_TIMEOUT(ahead.isFinished(), JobTimeoutMs);
        QCOMPARE(m_cupsd.activeJobs(Queue), 1);
        heldOperation = IPP_OP_GET_JOB_ATTRIBUTES;
        break;
    }
    case Fault::NameLookupNeverEnds:
    case Fault::NameUnknown:
        m_environment.pointAt(server);
        lookup = std::make_unique<StalledLookup>(fault == Fault::NameUnknown
                                                     ? StalledLookup::Kind::UnknownName
                                                     : StalledLookup::Kind::NeverEnds);
        break;
    case Fault::KilledAfterCreateJob:
    case Fault::KilledAfterSendDocument:
    case Fault::KilledDuringTheFollow:
    case Fault::KilledDuringTheFollowAndBack:
        // The queue saved, as a queue made long before is; a scheduler saves
        // what changed only every half a minute.
        own->stop();
        REQUIRE_OK(own->restart());
        heldOperation = fault == Fault::KilledAfterCreateJob ? IPP_OP_CREATE_JOB
            : fault == Fault::KilledAfterSendDocument        ? IPP_OP_SEND_DOCUMENT
                                                             : IPP_OP_GET_JOB_ATTRIBUTES;
        break;
    case Fault::NoHistoryPrinterFails:
    case Fault::NoHistoryPagePrinted:
        break;
    case Fault::NetworkPrinterSwitchedOff:
        REQUIRE_OK(m_cupsd.setQueueOptions(
            Queue, {u"-v"_s, u"ipp://127.0.0.1:%1/printers/results"_s.arg(deadPort())}));
        break;
    case Fault::BrokenCertificate:
    case Fault::EncryptionUnavailable:
        stub = std::make_unique<UpgradeStub>(fault == Fault::BrokenCertificate
                                                 ? UpgradeStub::Mode::BrokenHandshake
                                                 : UpgradeStub::Mode::NoUpgrade);
        REQUIRE_OK(stub->start());
        m_environment.pointAt(u"127.0.0.1:%1"_s.arg(stub->port()));
        break;
    case Fault::QueueNotShared:
        gate.answerWith(IPP_OP_CREATE_JOB, IPP_STATUS_ERROR_NOT_AUTHORIZED,
                        "The printer or class is not shared.");
        break;
    case Fault::QuotaUsedUp: {
        REQUIRE_OK(m_cupsd.setQuota(Queue, 1, 24 * 60 * 60));
        other = std::make_unique<CupsPrinter>(QuickPrintTimings);
        const QFuture<PrintOutcome> first
            = other->print(u"first"_s, [](QPainter &, const QRectF &) {});
        QTRY_VERIFY_WITH_TIMEOUT(first.isFinished(), JobTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_cupsd.completedJobs(Queue), 1, JobTimeoutMs);
        break;
    }
    }
    gate.holdAnswersTo(heldOperation);

    std::optional<BoxWatcher> watcher(std::in_place);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(printoutButton(*form), Qt::LeftButton);
    if (heldOperation != 0) {
        // The step is answered and the answer held: the fault comes just then.
        QTRY_VERIFY_WITH_TIMEOUT(gate.heldBytes() > 0, JobTimeoutMs);
        if (fault == Fault::QueueDeletedWhileThePageWaits) {
            REQUIRE_OK(m_cupsd.removeQueue(Queue));
        } else {
            own->kill();
            if (fault != Fault::KilledDuringTheFollow)
                REQUIRE_OK(own->restart());
        }
        gate.open();
    }
    QVERIFY(QTest::qWaitFor([&] { return jobEnded(*form); }, JobTimeoutMs));
    const qint64 toBox = clock.elapsed();

    const QList<BoxReading> boxes = watcher->boxes();
    watcher.reset();
    if (icon == QMessageBox::NoIcon) {
        QCOMPARE(boxes.size(), 0);
    } else {
        QCOMPARE(boxes.size(), 1);
        // The seconds waited, whatever they were.
        const QString pattern
            = QRegularExpression::escape(
                  QString(text).replace(u"{queue}"_s, Queue).replace(u"{server}"_s, server))
                  .replace(u"\\{seconds\\}"_s, u"[0-9]+\u00A0секунд[уы]?"_s);
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(pattern))
                     .match(boxes.first().text)
                     .hasMatch(),
                 qPrintable(boxes.first().text));
        QCOMPARE(boxes.first().icon, icon);
    }
    QVERIFY2(toBox <= boxWithinMs, qPrintable(u"%1 ms"_s.arg(toBox)));
    // The fault came as the row says.
    if (stub) {
        QVERIFY(stub->plainRequests() > 0);
        QCOMPARE(stub->upgradeRequests() > 0, fault == Fault::BrokenCertificate);
    }
    if (keepsNoHistory(fault)) {
        QCOMPARE(own->completedJobs(Queue), 0);
        const QStringList pages = QDir(own->outputFolder(Queue)).entryList({u"job-*.pdf"_s});
        QCOMPARE(pages.isEmpty(), fault == Fault::NoHistoryPrinterFails);
    }

    QuestionAnswers answers(QuestionAnswers::Answer::Keep);
    QCOMPARE(form->close(), countsAsPrinted);
    QCOMPARE(answers.asked().isEmpty(), countsAsPrinted);

    clock.restart();
    form.reset();
    other.reset();
    QVERIFY2(clock.elapsed() < ClosingLimitMs, qPrintable(u"%1 ms"_s.arg(clock.elapsed())));
    if (qEnvironmentVariableIsSet(ReportClosing)) {
        qInfo("closed at %lld", QDateTime::currentMSecsSinceEpoch());
        // The lookup goes on until the process ends, as a resolver's does;
        // held from static storage, so that a leak check at exit sees it kept.
        static StalledLookup *const leftRunning = lookup.release();
        Q_UNUSED(leftRunning);
    }
}

// A thread still at work in the print system (a name lookup that never ends)
// must not keep the program alive once its window is closed: the row again,
// in a process of its own, timed from the window's closing to its exit.
void TstLostPages::processEndsSoonAfterClosing()
{
    constexpr int ChildTimeoutMs = 60000;
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ReportClosing), u"1"_s);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {u"everyLostPageIsReported:a name lookup that never ends"_s});
    QVERIFY(child.waitForStarted());
    QByteArray output;
    std::optional<qint64> closedAt;
    QElapsedTimer clock;
    clock.start();
    while (child.state() != QProcess::NotRunning && clock.elapsed() < ChildTimeoutMs) {
        child.waitForReadyRead(50);
        output += child.readAll();
        const QRegularExpressionMatch closed
            = QRegularExpression(u"closed at ([0-9]+)"_s).match(QString::fromLocal8Bit(output));
        if (closed.hasMatch() && !closedAt)
            closedAt = closed.captured(1).toLongLong();
    }
    const qint64 endedAt = QDateTime::currentMSecsSinceEpoch();
    const bool ended = child.state() == QProcess::NotRunning;
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    output += child.readAll();
    QVERIFY2(ended, ("still running after its window closed\n" + output).constData());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             output.constData());
    QVERIFY2(closedAt, output.constData());
    QVERIFY2(
        endedAt - *closedAt < ClosingLimitMs,
        qPrintable(u"the process ended %1 ms after its window closed"_s.arg(endedAt - *closedAt)));
}

PROFTEST_TEST_MAIN(TstLostPages)
#include "tst_lostpages.moc"
