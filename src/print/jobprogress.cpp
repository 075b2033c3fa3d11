#include "jobprogress.h"

#include "printmessages.h"

#include <QStringList>

#include <algorithm>

using namespace PrintMessages;
using namespace Qt::StringLiterals;

namespace {

bool hasTrouble(const QByteArrayList &reasons)
{
    for (const QByteArray &reason : reasons) {
        if (reason.endsWith("-error") || reason.startsWith("offline")
            || reason.startsWith("connecting-to-device") || reason.startsWith("timed-out"))
            return true;
    }
    return false;
}

bool cannotBeReached(const QByteArrayList &reasons)
{
    for (const QByteArray &reason : reasons) {
        if (reason.startsWith("offline") || reason.startsWith("connecting-to-device")
            || reason.startsWith("timed-out"))
            return true;
    }
    return false;
}

// The first line, then each further text that says something new.
QString withLines(const QString &first, const QStringList &more)
{
    QStringList lines{first};
    for (const QString &line : more) {
        const QString text = line.trimmed();
        if (!text.isEmpty() && !lines.contains(text))
            lines.append(text);
    }
    return lines.join(u'\n');
}

QString heldReason(const QByteArrayList &reasons)
{
    if (reasons.contains("cups-held-for-authentication")
        || reasons.contains("job-held-for-authentication"))
        return QString::fromUtf8(HeldForLogin);
    if (reasons.contains("resources-are-not-ready"))
        return QString::fromUtf8(HeldForResources);
    return QString::fromUtf8(HeldUntilReleased);
}

QString printerMessage(const JobProgress &progress)
{
    return progress.printerMessage.trimmed().isEmpty() ? progress.printer.message
                                                       : progress.printerMessage;
}

} // namespace

bool reportsTrouble(const JobProgress &progress)
{
    return hasTrouble(progress.printer.reasons);
}

std::optional<PrintOutcome> judgeJob(const JobProgress &progress, const QString &printer,
                                     bool final)
{
    const auto text = [&printer](const char *format) {
        return QString::fromUtf8(format).arg(printer);
    };
    switch (progress.state) {
    case IPP_JSTATE_COMPLETED:
        return PrintOutcome::accepted();
    case IPP_JSTATE_ABORTED:
        return PrintOutcome::failed(withLines(text(JobAborted), {printerMessage(progress)}));
    case IPP_JSTATE_CANCELED:
        return PrintOutcome::failed(text(JobCancelled));
    case IPP_JSTATE_HELD:
        return PrintOutcome::held(
            withLines(text(JobHeld), {heldReason(progress.reasons), progress.printerMessage}));
    default:
        break;
    }
    if (progress.printer.state == IPP_PSTATE_STOPPED)
        return PrintOutcome::held(withLines(text(QueueStopped), {printerMessage(progress)}));
    if (!progress.members.isEmpty()
        && std::all_of(
            progress.members.cbegin(), progress.members.cend(),
            [](const PrinterProgress &member) { return member.state == IPP_PSTATE_STOPPED; })) {
        QStringList messages;
        for (const PrinterProgress &member : progress.members)
            messages.append(member.message);
        return PrintOutcome::held(withLines(text(ClassStopped), messages));
    }
    if (!final)
        return std::nullopt;
    if (reportsTrouble(progress)) {
        const char *format
            = cannotBeReached(progress.printer.reasons) ? PrinterUnreachable : PrinterTrouble;
        return PrintOutcome::held(withLines(text(format), {printerMessage(progress)}));
    }
    // Printing, or waiting behind other pages: nothing to say.
    return PrintOutcome::accepted();
}
