#include "spoolerjob.h"

#include "outsidetext.h"
#include "printmessages.h"

using namespace PrintMessages;
using namespace SpoolerStatus;

namespace {

using Queue = SpoolerLook::Queue;

// A job in these states waits for someone to mend something; the spooler
// tries again by itself, so the page may yet print.
constexpr quint32 JobTrouble = JobError | JobOffline | JobPaperOut | JobUserIntervention;
constexpr quint32 PrinterTroubles = PrinterError | PrinterPaperJam | PrinterPaperOut
    | PrinterPaperProblem | PrinterOffline | PrinterNotAvailable | PrinterNoToner
    | PrinterUserIntervention | PrinterOutOfMemory | PrinterDoorOpen | PrinterServerUnknown
    | PrinterServerOffline;
constexpr quint32 PrinterOutOfReach
    = PrinterOffline | PrinterNotAvailable | PrinterServerUnknown | PrinterServerOffline;

bool troubled(const SpoolerLook &look)
{
    return (look.jobStatus & JobTrouble) || (look.printerStatus & PrinterTroubles);
}

bool outOfReach(const SpoolerLook &look)
{
    return (look.jobStatus & JobOffline) || (look.printerStatus & PrinterOutOfReach);
}

bool printingWell(const SpoolerLook &look)
{
    return (look.jobStatus & JobPrinting) && !troubled(look);
}

// Whether the looks have ended in a run, this long at least, of which holds.
template<typename Holds>
bool lasted(const QList<SpoolerLook> &looks, Holds holds, std::chrono::milliseconds span)
{
    std::optional<std::chrono::milliseconds> since;
    for (auto look = looks.crbegin(); look != looks.crend() && holds(*look); ++look)
        since = look->at;
    return since && looks.last().at - *since >= span;
}

// The spooler's words for the job as a line of the program's; none for none.
QString said(const QString &message)
{
    return labelled(PrinterSays, outsideText(message));
}

} // namespace

std::optional<PrintOutcome> judgeSpoolerJob(const QList<SpoolerLook> &looks, const QString &printer,
                                            const JobTimings &timings, bool deadlineReached)
{
    if (looks.isEmpty())
        return deadlineReached ? std::optional(PrintOutcome::accepted()) : std::nullopt;
    if (looks.first().queue != Queue::Listed)
        return PrintOutcome::accepted();

    // A look the spooler did not answer says nothing; the first that finds
    // the job gone ends it.
    QList<SpoolerLook> listed;
    bool gone = false;
    for (const SpoolerLook &look : looks) {
        if (look.queue == Queue::Absent) {
            gone = true;
            break;
        }
        if (look.queue == Queue::Listed)
            listed.append(look);
    }

    const auto text = [&printer](const char *format) {
        return QString::fromUtf8(format).arg(printer);
    };
    const auto withLine = [&text](const char *happened, const QString &line, const char *next) {
        return withLines(text(happened), {line}, QString::fromUtf8(next));
    };
    const SpoolerLook &last = listed.last();
    const quint32 job = last.jobStatus;
    const QString message = said(last.jobMessage);
    if (job & (JobPrinted | JobComplete))
        return PrintOutcome::accepted();
    if (job & (JobDeleting | JobDeleted))
        return PrintOutcome::failed(text(JobCancelled));
    if (gone) {
        if (job & JobError)
            return PrintOutcome::failed(withLine(JobAborted, message, JobAbortedNext));
        // The spooler lets a job go once the printer has taken all of it.
        if (job & JobPrinting)
            return PrintOutcome::accepted();
        // Deleted, or printed between two looks: not known to have printed.
        return PrintOutcome::failed(text(JobLeftQueue));
    }
    // The driver cannot print it: it stays in the queue, and will not print.
    if (job & JobBlockedDevq)
        return PrintOutcome::failed(withLine(JobAborted, message, JobAbortedNext));
    if (job & JobPaused)
        return PrintOutcome::held(withLine(JobHeld, message, JobHeldNext));
    if (last.printerStatus & PrinterPaused)
        return PrintOutcome::held(withLine(QueueStopped, message, QueueStoppedNext));

    const bool final = deadlineReached || lasted(listed, troubled, timings.troubleGrace)
        || lasted(listed, printingWell, timings.printingSettles);
    if (!final)
        return std::nullopt;
    if (troubled(last))
        return PrintOutcome::held(
            outOfReach(last) ? withLine(PrinterUnreachable, message, PrinterUnreachableNext)
                             : withLine(PrinterTrouble, message, PrinterTroubleNext));
    // Printing, or waiting behind other pages: nothing to say.
    return PrintOutcome::accepted();
}
