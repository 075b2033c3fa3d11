#include "jobfollow.h"

#include "cupslibrary.h"
#include "cupsrequests.h"
#include "jobprogress.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <chrono>

JobFollow::JobFollow(const CupsLibrary &cups, http_t *http, const QByteArray &printerUri,
                     const QString &printer, const JobTimings &timings,
                     const std::atomic_bool &abandoned, const QDeadlineTimer &deadline)
    : m_cups(cups)
    , m_http(http)
    , m_printerUri(printerUri)
    , m_printer(printer)
    , m_timings(timings)
    , m_abandoned(abandoned)
    , m_deadline(deadline)
{
}

std::optional<PrintOutcome> JobFollow::run(int jobId) const
{
    std::optional<JobProgress> last;
    QElapsedTimer trouble;
    QElapsedTimer printing;
    for (;;) {
        if (std::optional<JobProgress> progress = progressOf(jobId))
            last = std::move(progress);
        if (m_abandoned)
            return std::nullopt;
        // A server that stops answering has the page all the same.
        if (!last)
            return std::nullopt;
        const bool troubled = reportsTrouble(*last);
        const auto lasting = [](QElapsedTimer &since, bool now, std::chrono::milliseconds span) {
            if (!now)
                since.invalidate();
            else if (!since.isValid())
                since.start();
            return since.isValid() && since.elapsed() >= span.count();
        };
        const bool troubleLasted = lasting(trouble, troubled, m_timings.troubleGrace);
        const bool printingSettled = lasting(
            printing, last->state == IPP_JSTATE_PROCESSING && !troubled, m_timings.printingSettles);
        const bool final = m_deadline.hasExpired() || troubleLasted || printingSettled;
        if (std::optional<PrintOutcome> outcome = judgeJob(*last, m_printer, final)) {
            if (outcome->status != PrintOutcome::Status::Accepted)
                return outcome;
            return std::nullopt;
        }
        const QDeadlineTimer next(m_timings.followInterval);
        while (keepWaiting() && !next.hasExpired())
            QThread::msleep(std::min<qint64>(next.remainingTime(), qint64(PollSeconds * 1000)));
    }
}

std::optional<JobProgress> JobFollow::progressOf(int jobId) const
{
    const QByteArray &uri = m_printerUri;
    if (uri.isEmpty())
        return std::nullopt;
    const auto ask = [this](ipp_op_t operation, const QByteArray &printer, int id,
                            std::initializer_list<const char *> attributes) {
        ipp_t *request = m_cups.ippNewRequest(operation);
        m_cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                            printer.constData());
        if (id > 0)
            m_cups.ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
        m_cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
                            nullptr, m_cups.cupsUser());
        requestAttributes(m_cups, request, attributes);
        IppPtr response(m_cups.cupsDoRequest(m_http, request, "/"));
        return requestFailed(m_cups.cupsLastError()) ? IppPtr() : std::move(response);
    };
    const auto text = [this](ipp_t *response, const char *name) {
        return fromCups(m_cups.ippGetString(m_cups.ippFindAttribute(response, name, IPP_TAG_TEXT),
                                            0, nullptr))
            .trimmed();
    };
    const auto printerOf = [&](const QByteArray &printer) -> std::optional<PrinterProgress> {
        const IppPtr response = ask(IPP_OP_GET_PRINTER_ATTRIBUTES, printer, 0,
                                    {"printer-name", "printer-state", "printer-state-reasons",
                                     "printer-state-message", "member-names"});
        if (!response)
            return std::nullopt;
        PrinterProgress progress;
        progress.state = ipp_pstate_t(m_cups.ippGetInteger(
            m_cups.ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM), 0));
        progress.reasons = keywords(
            m_cups,
            m_cups.ippFindAttribute(response.get(), "printer-state-reasons", IPP_TAG_KEYWORD));
        progress.message = text(response.get(), "printer-state-message");
        progress.name = fromCups(m_cups.ippGetString(
            m_cups.ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME), 0, nullptr));
        return progress;
    };

    const IppPtr job = ask(IPP_OP_GET_JOB_ATTRIBUTES, uri, jobId,
                           {"job-state", "job-state-reasons", "job-printer-state-message"});
    if (!job)
        return std::nullopt;
    JobProgress progress;
    progress.state = ipp_jstate_t(
        m_cups.ippGetInteger(m_cups.ippFindAttribute(job.get(), "job-state", IPP_TAG_ENUM), 0));
    progress.reasons = keywords(
        m_cups, m_cups.ippFindAttribute(job.get(), "job-state-reasons", IPP_TAG_KEYWORD));
    progress.printerMessage = text(job.get(), "job-printer-state-message");
    std::optional<PrinterProgress> printer = printerOf(uri);
    if (!printer)
        return std::nullopt;
    progress.printer = std::move(*printer);

    // A class's page waits while all its printers are stopped; their own
    // messages say why.
    const qsizetype classes = uri.indexOf("/classes/");
    if (classes >= 0 && progress.state == IPP_JSTATE_PENDING) {
        for (const QByteArray &member : memberNames(m_cups, m_http, uri)) {
            if (std::optional<PrinterProgress> state
                = printerOf(uri.left(classes) + "/printers/" + member))
                progress.members.append(std::move(*state));
        }
    }
    return progress;
}
