// How a page that Windows' spooler has taken is judged from what the spooler
// says of it: rows of looks as GetJob and GetPrinter give them (level 2),
// the same on every system.

#include "printmessages.h"
#include "printtimings.h"
#include "spoolerjob.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace SpoolerStatus;
using namespace std::chrono_literals;
using Status = PrintOutcome::Status;
using Queue = SpoolerLook::Queue;
using Looks = QList<SpoolerLook>;

Q_DECLARE_METATYPE(SpoolerLook)

namespace {

// The rows take their times from these values, so they stay on the same side of each limit when
// the timings change.
const JobTimings Timings = QuickPrintTimings;
// The printer's phrase with the queue name already filled in; judgeSpoolerJob() gets it whole, and
// line() puts the same text into the expected messages.
const QString Printer = QString::fromUtf8(PrintMessages::PrinterByQueue).arg(u"Laser (каб. 12)"_s);

// Status words are bit flags, and 0 means that no flag is set. The parameters are not in the order
// of SpoolerLook's fields: the message comes last here, but before the printer's status there.
SpoolerLook listed(std::chrono::milliseconds at, quint32 job, quint32 printer = 0,
                   const QString &message = {})
{
    return {at, Queue::Listed, job, message, printer};
}

// The spooler answered and the job is not in its queue; silent() is a look that tells nothing
// either way.
SpoolerLook absent(std::chrono::milliseconds at)
{
    return {at, Queue::Absent, 0, {}, 0};
}

SpoolerLook silent(std::chrono::milliseconds at)
{
    return {at, Queue::Silent, 0, {}, 0};
}

QString line(const char *format)
{
    return QString::fromUtf8(format).arg(Printer);
}

QString says(const QString &text)
{
    return QString::fromUtf8(PrintMessages::PrinterSays).arg(text);
}

} // namespace

// judgeSpoolerJob() gets all looks so far, oldest first, and returns an outcome or nothing.
// judged() holds the histories that must be decided, watchedOn() those that must stay open, often
// 25 ms short of a limit that a row of judged() reaches.
class TestSpoolerJob : public QObject
{
    Q_OBJECT

private slots:
    void judged_data();
    void judged();
    void watchedOn_data();
    void watchedOn();
};

void TestSpoolerJob::judged_data()
{
    QTest::addColumn<Looks>("looks");
    // Passed on as it is, not worked out from the times of the looks.
    QTest::addColumn<bool>("deadline");
    QTest::addColumn<Status>("status");
    // The message's first line, and a further line it must have; or none.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("detail");
    // Whether the results window counts the page as printed.
    QTest::addColumn<bool>("printed");

    const auto grace = Timings.troubleGrace;
    const auto settles = Timings.printingSettles;

    QTest::newRow("printed") << Looks{listed(0ms, 0), listed(25ms, JobPrinting),
                                      listed(50ms, JobPrinting | JobPrinted)}
                             << false << Status::Accepted << QString() << QString() << true;
    QTest::newRow("sent to the printer, kept in the queue")
        << Looks{listed(0ms, JobComplete)} << false << Status::Accepted << QString() << QString()
        << true;
    // The limit is inclusive: printing seen for exactly printingSettles counts as done.
    QTest::newRow("printing settled")
        << Looks{listed(0ms, JobPrinting), listed(settles, JobPrinting)} << false
        << Status::Accepted << QString() << QString() << true;
    // JobPrinted outweighs JobDeleting. With JobPrinting in its place, as in "being deleted", the
    // same removal is a failure.
    QTest::newRow("printed, then being removed")
        << Looks{listed(0ms, JobPrinting), listed(25ms, JobPrinted | JobDeleting)} << false
        << Status::Accepted << QString() << QString() << true;
    // Leaving the queue is success only once printing was seen; "gone before printing" has the
    // same ending without it and fails.
    QTest::newRow("gone while printing")
        << Looks{listed(0ms, JobSpooling), listed(25ms, JobPrinting), absent(50ms)} << false
        << Status::Accepted << QString() << QString() << true;

    // A pause is reported from a single look, while offline, paper and error states must first
    // last for troubleGrace.
    QTest::newRow("paused job") << Looks{listed(0ms, JobPaused)} << false << Status::Held
                                << line(PrintMessages::JobHeld) << QString() << true;
    QTest::newRow("paused printer") << Looks{listed(0ms, 0, PrinterPaused)} << false << Status::Held
                                    << line(PrintMessages::QueueStopped) << QString() << true;
    QTest::newRow("printer offline, lasting")
        << Looks{listed(0ms, 0, PrinterOffline), listed(grace, 0, PrinterOffline)} << false
        << Status::Held << line(PrintMessages::PrinterUnreachable) << QString() << true;
    QTest::newRow("job offline, lasting")
        << Looks{listed(0ms, JobOffline), listed(grace, JobOffline)} << false << Status::Held
        << line(PrintMessages::PrinterUnreachable) << QString() << true;
    // The full stop at the end is expected to be dropped in the detail line.
    const QString paperOut = u"В лотке 2 нет бумаги."_s;
    QTest::newRow("paper out, lasting")
        << Looks{listed(0ms, JobPaperOut, PrinterPaperOut, paperOut),
                 listed(grace, JobPaperOut, PrinterPaperOut, paperOut)}
        << false << Status::Held << line(PrintMessages::PrinterTrouble)
        << says(u"В лотке 2 нет бумаги"_s) << true;
    // The driver's words are plain text on one line, whatever they carry.
    const QString jammed = u"Paper jam\u202E in\ntray 2"_s;
    // JobError outweighs JobPrinting, so a page in error never settles into Accepted here. The
    // direction override U+202E is removed and the line break becomes a space.
    QTest::newRow("error with the driver's words, lasting")
        << Looks{listed(0ms, JobError | JobPrinting, 0, jammed),
                 listed(grace, JobError | JobPrinting, 0, jammed)}
        << false << Status::Held << line(PrintMessages::PrinterTrouble)
        << says(u"Paper jam in tray 2"_s) << true;
    QTest::newRow("printer wants a hand, lasting")
        << Looks{listed(0ms, JobUserIntervention, PrinterUserIntervention),
                 listed(grace, JobUserIntervention, PrinterUserIntervention)}
        << false << Status::Held << line(PrintMessages::PrinterTrouble) << QString() << true;
    // At the deadline the grace no longer applies: 25 ms of trouble is enough for Held.
    QTest::newRow("trouble at the deadline, however short")
        << Looks{listed(0ms, 0, PrinterDoorOpen), listed(25ms, 0, PrinterDoorOpen)} << true
        << Status::Held << line(PrintMessages::PrinterTrouble) << QString() << true;
    // The last look in trouble is 25 ms short of the grace. Printing is first seen at grace, so it
    // settles at grace + settles.
    QTest::newRow("trouble that cleared within the grace")
        << Looks{listed(0ms, JobPaperOut, PrinterPaperOut),
                 listed(grace - 25ms, JobPaperOut, PrinterPaperOut), listed(grace, JobPrinting),
                 listed(grace + settles, JobPrinting)}
        << false << Status::Accepted << QString() << QString() << true;
    // Without trouble, running out of time is no failure: the page is still in the queue and
    // counts as accepted.
    QTest::newRow("deadline while spooling")
        << Looks{listed(0ms, JobSpooling), listed(Timings.timeout, JobSpooling)} << true
        << Status::Accepted << QString() << QString() << true;

    QTest::newRow("blocked by the driver")
        << Looks{listed(0ms, JobBlockedDevq, 0, u"Драйвер не поддерживает это задание"_s)} << false
        << Status::Failed << line(PrintMessages::JobAborted)
        << says(u"Драйвер не поддерживает это задание"_s) << false;
    QTest::newRow("being deleted")
        << Looks{listed(0ms, JobPrinting | JobDeleting)} << false << Status::Failed
        << line(PrintMessages::JobCancelled) << QString() << false;
    QTest::newRow("deleted") << Looks{listed(0ms, 0), listed(25ms, JobDeleted)} << false
                             << Status::Failed << line(PrintMessages::JobCancelled) << QString()
                             << false;
    QTest::newRow("gone before printing")
        << Looks{listed(0ms, 0), listed(25ms, 0), absent(50ms)} << false << Status::Failed
        << line(PrintMessages::JobLeftQueue) << QString() << false;
    // Silent looks must not be taken for the job's absence; the failure comes with the absent
    // look.
    QTest::newRow("gone before printing, unanswered looks between")
        << Looks{listed(0ms, 0), silent(25ms), silent(50ms), absent(75ms)} << false
        << Status::Failed << line(PrintMessages::JobLeftQueue) << QString() << false;
    // The absent look carries no words, so the message must take them from the last look that
    // listed the job.
    QTest::newRow("gone in error")
        << Looks{listed(0ms, JobError, 0, u"Порт USB001 не отвечает"_s), absent(25ms)} << false
        << Status::Failed << line(PrintMessages::JobAborted) << says(u"Порт USB001 не отвечает"_s)
        << false;

    // Not in the queue at the first look right after EndDoc: printed
    // straight through; a spooler that lists nothing (Wine's) tells nothing.
    QTest::newRow("never found, the spooler lists jobs")
        << Looks{absent(0ms)} << false << Status::Accepted << QString() << QString() << true;
    QTest::newRow("never found, the spooler lists none")
        << Looks{silent(0ms)} << false << Status::Accepted << QString() << QString() << true;
}

void TestSpoolerJob::judged()
{
    QFETCH(Looks, looks);
    QFETCH(bool, deadline);
    QFETCH(Status, status);
    QFETCH(QString, first);
    QFETCH(QString, detail);
    QFETCH(bool, printed);

    const std::optional<PrintOutcome> outcome = judgeSpoolerJob(looks, Printer, Timings, deadline);
    // Must come before the outcome is read: on failure it leaves the function, and an empty
    // optional is never dereferenced.
    QVERIFY(outcome);
    QCOMPARE(outcome->status, status);
    const QStringList lines = outcome->message.split(u'\n', Qt::SkipEmptyParts);
    // value(0) gives an empty string when there are no lines, which matches the empty "first" of
    // the accepted rows.
    QCOMPARE(lines.value(0), first);
    // The spooler's words, where it has any, stand between what happened and
    // what to do: the message never ends with them.
    const QString label = says(QString()).section(u':', 0, 0); // "Сообщение принтера"
    // Without the spooler's words at most two lines remain, and the label that introduces such
    // words must not appear.
    if (detail.isEmpty())
        QVERIFY2(lines.size() <= 2 && !outcome->message.contains(label),
                 qPrintable(outcome->message));
    else
        QVERIFY2(lines.contains(detail) && lines.last() != detail, qPrintable(outcome->message));
    // As the results window reads it (TForm2::Button3Click).
    QCOMPARE(outcome->status == Status::Accepted || outcome->status == Status::Held, printed);
}

void TestSpoolerJob::watchedOn_data()
{
    QTest::addColumn<Looks>("looks");

    const auto grace = Timings.troubleGrace;
    const auto settles = Timings.printingSettles;
    // An empty list is valid input and decides nothing.
    QTest::newRow("no look yet") << Looks{};
    // Settling counts from the first printing look, at 25 ms, so the last look is 25 ms short of
    // it.
    QTest::newRow("printing just started")
        << Looks{listed(0ms, JobSpooling), listed(25ms, JobPrinting), listed(settles, JobPrinting)};
    // Waiting with no flag set is not trouble, however far past the grace it goes.
    QTest::newRow("waiting behind other pages") << Looks{listed(0ms, 0), listed(grace * 3, 0)};
    QTest::newRow("being restarted") << Looks{listed(0ms, JobRestart)};
    QTest::newRow("trouble within the grace")
        << Looks{listed(0ms, JobPaperOut), listed(grace - 25ms, JobPaperOut)};
    // The error returns at grace, so its own grace ends at grace * 2, 25 ms after the last look.
    // Counted from 0 ms it would already be reported.
    QTest::newRow("trouble that came back counts from its return")
        << Looks{listed(0ms, JobError), listed(grace / 2, JobPrinting),
                 listed(grace, JobError | JobPrinting), listed(grace * 2 - 25ms, JobError)};
}

void TestSpoolerJob::watchedOn()
{
    QFETCH(Looks, looks);
    const std::optional<PrintOutcome> outcome = judgeSpoolerJob(looks, Printer, Timings, false);
    // No outcome is the passing case, so the message is read only when there is one.
    QVERIFY2(!outcome, qPrintable(outcome ? outcome->message : QString()));
}

QTEST_GUILESS_MAIN(TestSpoolerJob)

#include "tst_spoolerjob.moc"
