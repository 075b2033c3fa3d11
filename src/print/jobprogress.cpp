/*
 * Turns what the server says of a job into the outcome and the text shown to the user. Everything
 * here works on values already fetched and asks the server nothing. judgeJob holds the order of
 * precedence: the job's own end or hold, then a stopped queue or class, and only at the end of the
 * watch trouble, printing or waiting. judgeGoneJob passes a known ending through the same rules,
 * so that a forgotten job is worded like one seen to end.
 */
#include "jobprogress.h"

#include "countednoun.h"
#include "printmessages.h"

#include <QStringList>

#include <algorithm>

using namespace PrintMessages;
using namespace Qt::StringLiterals;

namespace {

bool hasTrouble(const QByteArrayList &reasons)
{
    // Reasons may carry a severity suffix, hence the prefix tests: "offline-report" counts as
    // trouble by its start, "media-jam-error" by its end, while "toner-low-warning" does not
    // count.
    for (const QByteArray &reason : reasons) {
        if (reason.endsWith("-error") || reason.startsWith("offline")
            || reason.startsWith("connecting-to-device") || reason.startsWith("timed-out"))
            return true;
    }
    return false;
}

// The part of hasTrouble that concerns the connection. judgeJob asks this only after
// reportsTrouble has said yes, so a prefix added here has to be added there too.
bool cannotBeReached(const QByteArrayList &reasons)
{
    for (const QByteArray &reason : reasons) {
        if (reason.startsWith("offline") || reason.startsWith("connecting-to-device")
            || reason.startsWith("timed-out"))
            return true;
    }
    return false;
}

// A backend that cannot reach its device may say so in its message alone,
// with no reason to go with it: CUPS's ipp backend keeps the printer
// "processing" with "The printer may not exist or is unavailable at this
// time." (in the server's language), or with "Connecting to printer." for as
// long as a printer that is switched off leaves the connection unanswered.
bool saysUnreachable(const QString &message)
{
    static const QStringList phrases{
        u"connecting to printer"_s,
        u"подключение к принтеру"_s,
        u"unavailable at this time"_s,
        u"not responding"_s,
        u"unreachable"_s,
        u"unable to locate printer"_s,
        u"unable to connect"_s,
        u"недоступен"_s,
        u"не отвечает"_s,
    };
    // Matches a phrase anywhere and in any case, so "Connecting to printer." is found despite its
    // capital and full stop.
    return std::any_of(phrases.cbegin(), phrases.cend(), [&message](const QString &phrase) {
        return message.contains(phrase, Qt::CaseInsensitive);
    });
}

// A pair of UTF-8 texts for one kind of hold: happened has a place for the printer's name, next is
// shown as it stands.
struct Held
{
    const char *happened;
    const char *next;
};

Held heldFor(const QByteArrayList &reasons)
{
    // These are exact names, unlike the printer's reasons above. A login wins where several apply,
    // and an unknown or missing reason falls through to a plain hold.
    if (reasons.contains("cups-held-for-authentication")
        || reasons.contains("job-held-for-authentication"))
        return {HeldForLogin, HeldForLoginNext};
    if (reasons.contains("resources-are-not-ready"))
        return {HeldForResources, HeldForResourcesNext};
    return {HeldUntilReleased, HeldUntilReleasedNext};
}

// A printer's message as a line of the program's own; none for none.
QString said(const QString &message)
{
    return labelled(PrinterSays, message);
}

QString printerMessage(const JobProgress &progress)
{
    // The job's own message is preferred, being about this page; the queue's stands in when that
    // is blank.
    return progress.printerMessage.trimmed().isEmpty() ? progress.printer.message
                                                       : progress.printerMessage;
}

} // namespace

bool reportsTrouble(const JobProgress &progress)
{
    // Looks at the queue's printer alone. The job's own reasons and the members of a class do not
    // count as trouble.
    return hasTrouble(progress.printer.reasons) || saysUnreachable(printerMessage(progress));
}

std::optional<PrintOutcome> judgeJob(const JobProgress &progress, const QString &printer,
                                     bool final)
{
    const auto text = [&printer](const char *format) {
        return QString::fromUtf8(format).arg(printer);
    };
    const auto message = [&](const char *happened, const QStringList &details, const char *next) {
        return withLines(text(happened), details, QString::fromUtf8(next));
    };
    // These states are settled whatever final says, so an ended or held job is reported at the
    // first look that shows it.
    switch (progress.state) {
    case IPP_JSTATE_COMPLETED:
        return PrintOutcome::accepted();
    case IPP_JSTATE_ABORTED:
        return PrintOutcome::failed(
            message(JobAborted, {said(printerMessage(progress))}, JobAbortedNext));
    case IPP_JSTATE_CANCELED:
        return PrintOutcome::failed(text(JobCancelled));
    case IPP_JSTATE_HELD: {
        const Held held = heldFor(progress.reasons);
        // Takes the job's message only, without falling back on the printer's, which need not
        // concern the hold.
        return PrintOutcome::held(
            message(held.happened, {said(progress.printerMessage)}, held.next));
    }
    default:
        break;
    }
    // Also judged without waiting for final: a stopped queue prints nothing until someone starts
    // it again.
    if (progress.printer.state == IPP_PSTATE_STOPPED)
        return PrintOutcome::held(
            message(QueueStopped, {said(printerMessage(progress))}, QueueStoppedNext));
    // all_of is true for an empty list, so without the first test a plain queue would be reported
    // as a stopped class. One member that is not stopped is enough to keep watching.
    if (!progress.members.isEmpty()
        && std::all_of(
            progress.members.cbegin(), progress.members.cend(),
            [](const PrinterProgress &member) { return member.state == IPP_PSTATE_STOPPED; })) {
        QStringList messages;
        for (const PrinterProgress &member : progress.members)
            messages.append(said(member.message));
        return PrintOutcome::held(message(ClassStopped, messages, ClassStoppedNext));
    }
    if (!final)
        return std::nullopt;
    // Must come before the test for processing, or a page stuck at an unreachable printer would be
    // accepted as printing.
    if (reportsTrouble(progress)) {
        const bool unreachable = cannotBeReached(progress.printer.reasons)
            || saysUnreachable(printerMessage(progress));
        const QStringList details{said(printerMessage(progress))};
        return PrintOutcome::held(unreachable
                                      ? message(PrinterUnreachable, details, PrinterUnreachableNext)
                                      : message(PrinterTrouble, details, PrinterTroubleNext));
    }
    if (progress.state == IPP_JSTATE_PROCESSING)
        return PrintOutcome::accepted();
    return PrintOutcome::held(
        message(WaitsBehindOthers, {said(printerMessage(progress))}, WaitsBehindOthersNext));
}

PrintOutcome judgeGoneJob(const std::optional<JobEnding> &ending,
                          const std::optional<JobProgress> &lastSeen, const QString &printer)
{
    if (ending) {
        // The last look supplies the printer's messages, while state and reasons come from the
        // event. A job last seen processing (5) whose event says completed (9) is thus accepted.
        JobProgress ended = lastSeen.value_or(JobProgress());
        ended.state = ending->state;
        ended.reasons = ending->reasons;
        if (std::optional<PrintOutcome> outcome = judgeJob(ended, printer, true))
            return *outcome;
    }
    // With no ending known, the job counts as lost even if it was last seen printing.
    const QString message = lastSeen ? said(printerMessage(*lastSeen)) : QString();
    return PrintOutcome::failed(withLines(QString::fromUtf8(JobVanished).arg(printer), {message},
                                          QString::fromUtf8(PrintAgain)));
}

PrintOutcome judgeSilentServer(const QString &printer, qint64 seconds)
{
    // At least one second is named, so the text never speaks of a wait of 0 seconds.
    return PrintOutcome::failed(
        QString::fromUtf8(ServerLostJob).arg(printer, secondsText(std::max<qint64>(seconds, 1))));
}
