/*
 * Polls the print server about one job until there is an outcome to show. Each round takes a look
 * at the job and its printer, feeds two timers (trouble, and printing without trouble) and lets
 * judgeJob decide; then it sleeps for the follow interval. A job the server has forgotten is
 * judged by its events and the last look that got an answer, a silent server only once the
 * deadline has passed. The abandoned flag and the deadline belong to the caller and are read
 * afresh in each round.
 */
#include "jobfollow.h"

#include "cupslibrary.h"
#include "cupsrequests.h"
#include "jobevents.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// Whether a span has lasted: since starts when now first holds, and is
// forgotten when it no longer does.
bool lasting(QElapsedTimer &since, bool now, std::chrono::milliseconds span)
{
    // A single look at which now is false starts the count over. With a span of 2000 ms, trouble
    // first seen at 400 ms counts as lasting from the first look at or after 2400 ms.
    if (!now)
        since.invalidate();
    else if (!since.isValid())
        since.start();
    return since.isValid() && since.elapsed() >= span.count();
}

} // namespace

// The library, the abandoned flag and the deadline are held by reference and the connection as a
// bare pointer, so all four must outlive this object.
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

PrintOutcome JobFollow::run(int jobId, const JobEvents &events) const
{
    std::optional<JobProgress> lastSeen;
    QElapsedTimer trouble;
    QElapsedTimer printing;
    QElapsedTimer sinceAnswer;
    sinceAnswer.start();
    for (;;) {
        JobProgress progress;
        const Look look = lookAt(jobId, &progress);
        // Comes before any judging, since a look cut short by abandonment says nothing about the
        // job.
        if (m_abandoned)
            return PrintOutcome::accepted(); // not shown
        if (look == Look::Gone)
            return judgeGoneJob(events.ending(m_cups, m_http), lastSeen, m_printer);
        // Silence before the deadline is simply waited out. The trouble and printing timers are
        // left running, so a gap between two answers counts towards their spans.
        if (look == Look::Silent) {
            if (m_deadline.hasExpired()) {
                // Counted from the last answer, not from the start of the watch, and rounded up:
                // 3200 ms is told as 4 seconds.
                const auto waited = std::ceil(double(sinceAnswer.elapsed()) / 1000.0);
                return judgeSilentServer(m_printer, qint64(waited));
            }
        } else {
            sinceAnswer.restart();
            const bool troubled = reportsTrouble(progress);
            const bool troubleLasted = lasting(trouble, troubled, m_timings.troubleGrace);
            // Trouble interrupts the settling, so a page counts as on its way only after an
            // unbroken trouble-free span of printing.
            const bool printingSettled
                = lasting(printing, progress.state == IPP_JSTATE_PROCESSING && !troubled,
                          m_timings.printingSettles);
            // With final set, judgeJob gives an outcome for whatever state it is handed, so the
            // loop cannot run on past the deadline once the server answers.
            const bool final = m_deadline.hasExpired() || troubleLasted || printingSettled;
            if (std::optional<PrintOutcome> outcome = judgeJob(progress, m_printer, final))
                return *outcome;
            // Moved only after judging, which still reads it; kept for the printer's message
            // should the job be gone at the next look.
            lastSeen = std::move(progress);
        }
        pause();
    }
}

void JobFollow::pause() const
{
    // Sleeps in steps of at most PollSeconds, so that abandonment or the deadline cuts the pause
    // short. After the deadline, run() still takes one last look and judges by that.
    const QDeadlineTimer next(m_timings.followInterval);
    while (keepWaiting() && !next.hasExpired())
        QThread::msleep(std::min<qint64>(next.remainingTime(), qint64(PollSeconds * 1000)));
}

ipp_t *JobFollow::request(ipp_op_t operation, const QByteArray &printerUri, int jobId,
                          std::initializer_list<const char *> attributes) const
{
    ipp_t *request = m_cups.ippNewRequest(operation);
    m_cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                        printerUri.constData());
    // Requests about a printer pass 0 and so carry no job number.
    if (jobId > 0)
        m_cups.ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    m_cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                        m_cups.cupsUser());
    requestAttributes(m_cups, request, attributes);
    return request;
}

JobFollow::Look JobFollow::lookAt(int jobId, JobProgress *progress) const
{
    // Without a URI there is nothing to ask, so the watch runs to its deadline and ends as a
    // silent server.
    if (m_printerUri.isEmpty())
        return Look::Silent;
    const auto text = [this](ipp_t *response, const char *name) {
        return fromCups(m_cups.ippGetString(m_cups.ippFindAttribute(response, name, IPP_TAG_TEXT),
                                            0, nullptr))
            .trimmed();
    };

    const IppPtr job(m_cups.cupsDoRequest(
        m_http,
        request(IPP_OP_GET_JOB_ATTRIBUTES, m_printerUri, jobId,
                {"job-state", "job-state-reasons", "job-printer-state-message"}),
        "/"));
    // Read before the next request, which overwrites it. Not-found is tested ahead of the general
    // failure, to tell a forgotten job from a missing answer.
    const ipp_status_t status = m_cups.cupsLastError();
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        return Look::Gone;
    if (requestFailed(status) || !job)
        return Look::Silent;
    progress->state = ipp_jstate_t(
        m_cups.ippGetInteger(m_cups.ippFindAttribute(job.get(), "job-state", IPP_TAG_ENUM), 0));
    progress->reasons = keywords(
        m_cups, m_cups.ippFindAttribute(job.get(), "job-state-reasons", IPP_TAG_KEYWORD));
    progress->printerMessage = text(job.get(), "job-printer-state-message");
    std::optional<PrinterProgress> printer = printerAt(m_printerUri);
    // Relies on the order of the IPP job states: canceled (7), aborted (8) and completed (9) come
    // after pending, held, processing and stopped (3 to 6).
    const bool ended = progress->state >= IPP_JSTATE_CANCELED;
    // An ended job can be judged without its printer. For a live one, the default idle printer
    // without reasons would pass for a healthy one, so the look counts as unanswered.
    if (!printer && !ended)
        return Look::Silent;
    progress->printer = printer.value_or(PrinterProgress());

    // A class's page waits while all its printers are stopped; their own
    // messages say why.
    const qsizetype classes = m_printerUri.indexOf("/classes/");
    // Each member costs a request of its own, so they are asked only while the job is pending. The
    // part of the URI before "/classes/" is kept, and "/printers/" with the member's name put
    // after it.
    if (classes >= 0 && progress->state == IPP_JSTATE_PENDING) {
        for (const QByteArray &member : memberNames(m_cups, m_http, m_printerUri)) {
            if (std::optional<PrinterProgress> state
                = printerAt(m_printerUri.left(classes) + "/printers/" + member))
                progress->members.append(std::move(*state));
        }
    }
    return Look::Seen;
}

std::optional<PrinterProgress> JobFollow::printerAt(const QByteArray &uri) const
{
    const IppPtr response(
        m_cups.cupsDoRequest(m_http,
                             request(IPP_OP_GET_PRINTER_ATTRIBUTES, uri, 0,
                                     {"printer-name", "printer-state", "printer-state-reasons",
                                      "printer-state-message"}),
                             "/"));
    if (requestFailed(m_cups.cupsLastError()) || !response)
        return std::nullopt;
    PrinterProgress progress;
    progress.state = ipp_pstate_t(m_cups.ippGetInteger(
        m_cups.ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM), 0));
    progress.reasons = keywords(
        m_cups, m_cups.ippFindAttribute(response.get(), "printer-state-reasons", IPP_TAG_KEYWORD));
    progress.message
        = fromCups(m_cups.ippGetString(m_cups.ippFindAttribute(
                                           response.get(), "printer-state-message", IPP_TAG_TEXT),
                                       0, nullptr))
              .trimmed();
    progress.name = fromCups(m_cups.ippGetString(
        m_cups.ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME), 0, nullptr));
    return progress;
}
