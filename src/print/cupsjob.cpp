#include "cupsjob.h"

#include "cupslibrary.h"
#include "jobprogress.h"
#include "lpoptions.h"
#include "printmessages.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <system_error>

using namespace PrintMessages;
using namespace Qt::StringLiterals;

namespace {

// How often a wait for the print server looks at the job's deadline and at
// whether the job has been abandoned.
constexpr double PollSeconds = 0.1;
// A server that does not take the connection in this time is not reachable.
constexpr std::chrono::milliseconds ConnectLimit{5000};
// A connect cannot be abandoned half-way: it goes in slices this long, so
// that closing the program never waits for more than one.
constexpr std::chrono::milliseconds ConnectSlice{250};
constexpr qsizetype WriteChunk = 64 * 1024;
// How often the job is looked at after its upload, and how long a printer's
// trouble may last before it is reported rather than waited out.
constexpr std::chrono::milliseconds FollowInterval{200};
constexpr std::chrono::milliseconds TroubleGrace{2000};
// A page that has printed this long without trouble is on its way: a slow
// printer is not waited out. A printer that fails at the start of a job
// does so well within it.
constexpr std::chrono::milliseconds PrintingSettles{3000};
// What the cancelling of a job that we gave up on may take; shorter once the
// program is closing, which must never wait long.
constexpr std::chrono::milliseconds CleanUpLimit{2000};
constexpr std::chrono::milliseconds CleanUpLimitWhenClosing{300};
// A job of ours that waits for its document was made no earlier than this
// before the job started, by the server's clock.
constexpr qint64 ClockSlackSeconds = 2;

QString fromUtf8(const char *text)
{
    return QString::fromUtf8(text ? text : "");
}

struct IppDeleter
{
    void operator()(ipp_t *ipp) const { CupsLibrary::instance()->ippDelete(ipp); }
};
using IppPtr = std::unique_ptr<ipp_t, IppDeleter>;

bool failed(ipp_status_t status)
{
    return status > IPP_STATUS_OK_EVENTS_COMPLETE;
}

QString cupsErrorLine(ipp_status_t status)
{
    return u"CUPS Error.  Code: %1."_s.arg(int(status));
}

// A system text that says the call went well, or that the connection is
// gone, tells the user nothing.
bool saysSomething(const QString &text)
{
    static const QStringList empty{
        QString::fromStdString(std::generic_category().message(0)),
        QString::fromStdString(std::generic_category().message(EBADF)),
        u"successful-ok"_s,
    };
    return !text.trimmed().isEmpty() && !empty.contains(text);
}

QByteArrayList keywords(const CupsLibrary &cups, ipp_attribute_t *attribute)
{
    QByteArrayList values;
    for (int i = 0; attribute && i < cups.ippGetCount(attribute); ++i)
        values.append(cups.ippGetString(attribute, i, nullptr));
    return values;
}

void requestAttributes(const CupsLibrary &cups, ipp_t *request,
                       std::initializer_list<const char *> names)
{
    const std::vector<const char *> list(names);
    cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                       int(list.size()), nullptr, list.data());
}

// The attributes of these names of the printer at uri; none where it has no URI.
IppPtr printerAttributes(const CupsLibrary &cups, http_t *http, const QByteArray &uri,
                         std::initializer_list<const char *> names)
{
    if (uri.isEmpty())
        return {};
    ipp_t *request = cups.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                      uri.constData());
    requestAttributes(cups, request, names);
    // cupsDoRequest() frees the request.
    return IppPtr(cups.cupsDoRequest(http, request, "/"));
}

} // namespace

void CupsJob::HttpDeleter::operator()(http_t *http) const
{
    CupsLibrary::instance()->httpClose(http);
}
void CupsJob::DestDeleter::operator()(cups_dest_t *dest) const
{
    CupsLibrary::instance()->cupsFreeDests(1, dest);
}
void CupsJob::DestInfoDeleter::operator()(cups_dinfo_t *info) const
{
    CupsLibrary::instance()->cupsFreeDestInfo(info);
}

CupsJob::CupsJob(const QString &title, std::chrono::milliseconds timeout)
    : m_title(title)
    , m_timeout(timeout)
    , m_deadline(timeout, Qt::PreciseTimer)
    , m_startedAt(QDateTime::currentSecsSinceEpoch())
{
}

CupsJob::~CupsJob() = default;

QFuture<PrintOutcome> CupsJob::start()
{
    m_promise.start();
    return m_promise.future();
}

void CupsJob::finish()
{
    m_promise.addResult(m_outcome.value_or(PrintOutcome::accepted()));
    m_promise.finish();
}

int CupsJob::waitFor(http_t *, void *job)
{
    return static_cast<CupsJob *>(job)->keepWaiting();
}

int CupsJob::keepCleaningUp(http_t *, void *job)
{
    return !static_cast<CupsJob *>(job)->m_cleanupDeadline.hasExpired();
}

const char *CupsJob::noPassword(const char *, http_t *, const char *, const char *, void *job)
{
    if (job)
        static_cast<CupsJob *>(job)->m_passwordAsked = true;
    // No password: the request ends as refused, and nothing waits for a
    // user at a terminal.
    return nullptr;
}

void CupsJob::refusePasswords()
{
    m_cups->cupsSetPasswordCB2(&CupsJob::noPassword, this);
}

void CupsJob::open()
{
    m_cups = CupsLibrary::instance();
    if (!m_cups)
        return fail(fromUtf8(CupsFailed));
    refusePasswords();
    // No job is left behind on this thread's callback.
    const auto forget = qScopeGuard([this] { m_cups->cupsSetPasswordCB2(&noPassword, nullptr); });
    // libcups keeps the server it found first in each thread; as the printer,
    // the server is looked up for each job.
    m_cups->cupsSetServer(nullptr);
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
        m_deadline.remainingTimeAsDuration());
    m_http = connectToServer(std::min(remaining, ConnectLimit), false);
    if (done())
        return;

    // Takes $LPDEST, $PRINTER and lpoptions into account, as lp does.
    m_dest.reset(m_cups->cupsGetNamedDest(m_http.get(), nullptr, nullptr));
    if (!m_dest) {
        if (exchangeFailed() || m_cups->cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
            return failExchange();
        return fail(fromUtf8(namesDefaultPrinter(UserPrinterSettings::current())
                                 ? PrinterNotValid
                                 : NoDefaultPrinter));
    }
    m_info.reset(m_cups->cupsCopyDestInfo(m_http.get(), m_dest.get()));
    if (!m_info) {
        if (exchangeFailed())
            return failExchange();
        return fail(fromUtf8(PrinterNotValid));
    }

    QList<QueuePaper> queues{queuePaper(m_dest.get(), m_info.get())};
    // A class has no paper of its own: its printers have.
    const char *type = m_cups->cupsGetOption("printer-type", m_dest->num_options, m_dest->options);
    if (type && (QByteArray(type).toUInt() & CUPS_PRINTER_CLASS)) {
        for (const QByteArray &member : memberNames()) {
            const DestPtr dest(m_cups->cupsGetNamedDest(m_http.get(), member.constData(), nullptr));
            const DestInfoPtr info(dest ? m_cups->cupsCopyDestInfo(m_http.get(), dest.get())
                                        : nullptr);
            if (info)
                queues.append(queuePaper(dest.get(), info.get()));
        }
    }
    m_paper = choosePaper(m_cups->cupsGetOption("media", m_dest->num_options, m_dest->options),
                          queues, *m_cups);
}

CupsJob::HttpPtr CupsJob::connectToServer(std::chrono::milliseconds limit, bool cleaningUp)
{
    // The scheduler that libcups names, not cupsConnectDest(): that follows
    // the queue's printer-uri, "ipp://localhost/...", and so misses a
    // scheduler reached through a socket ($CUPS_SERVER).
    const QDeadlineTimer deadline(limit, Qt::PreciseTimer);
    HttpPtr http;
    int error = 0;
    for (;;) {
        const auto slice = std::min(ConnectSlice,
                                    std::chrono::duration_cast<std::chrono::milliseconds>(
                                        deadline.remainingTimeAsDuration()));
        QElapsedTimer attempt;
        attempt.start();
        errno = 0;
        http.reset(m_cups->httpConnect2(m_cups->cupsServer(), m_cups->ippPort(), nullptr, AF_UNSPEC,
                                        m_cups->cupsEncryption(), 1,
                                        int(std::max<qint64>(slice.count(), 1)), nullptr));
        error = errno;
        // Only a connect that ran out of its slice is worth another: a
        // refused one is refused at once.
        const bool timedOut = attempt.elapsed() + 10 >= slice.count();
        if (http || !timedOut || deadline.hasExpired() || (!cleaningUp && m_abandoned))
            break;
    }
    if (!http) {
        if (!cleaningUp) {
            if (m_deadline.hasExpired() || m_abandoned)
                failExchange();
            else
                failUnreachable(QString::fromStdString(std::generic_category().message(error)));
        }
        return http;
    }
    // Every later wait for the server comes back here within PollSeconds;
    // without this, a server that takes the connection and never answers
    // holds each request for a minute.
    m_cups->httpSetTimeout(http.get(), PollSeconds,
                           cleaningUp ? &CupsJob::keepCleaningUp : &CupsJob::waitFor, this);
    return http;
}

QueuePaper CupsJob::queuePaper(cups_dest_t *dest, cups_dinfo_t *info) const
{
    http_t *http = m_http.get();
    ipp_t *col
        = m_cups->ippGetCollection(m_cups->cupsFindDestDefault(http, dest, info, "media-col"), 0);
    ipp_t *size = m_cups->ippGetCollection(
        m_cups->ippFindAttribute(col, "media-size", IPP_TAG_BEGIN_COLLECTION), 0);
    QueuePaper paper;
    paper.collected = QSize(
        m_cups->ippGetInteger(m_cups->ippFindAttribute(size, "x-dimension", IPP_TAG_INTEGER), 0),
        m_cups->ippGetInteger(m_cups->ippFindAttribute(size, "y-dimension", IPP_TAG_INTEGER), 0));
    if (ipp_attribute_t *media = m_cups->cupsFindDestDefault(http, dest, info, "media"))
        paper.media = m_cups->ippGetString(media, 0, nullptr);
    return paper;
}

QByteArray CupsJob::printerUri() const
{
    return m_cups->cupsGetOption("printer-uri-supported", m_dest->num_options, m_dest->options);
}

QByteArrayList CupsJob::memberNames() const
{
    const IppPtr response
        = printerAttributes(*m_cups, m_http.get(), printerUri(), {"member-names"});
    if (!response)
        return {};
    return keywords(*m_cups,
                    m_cups->ippFindAttribute(response.get(), "member-names", IPP_TAG_NAME));
}

QString CupsJob::printerLabel() const
{
    const QString queue = fromUtf8(m_dest->name);
    const QString info
        = fromUtf8(m_cups->cupsGetOption("printer-info", m_dest->num_options, m_dest->options))
              .trimmed();
    if (info.isEmpty() || info == queue)
        return fromUtf8(PrinterByQueue).arg(queue);
    return fromUtf8(PrinterWithDescription).arg(info, queue);
}

void CupsJob::render(const PageDrawer &drawPage)
{
    if (done())
        return;
    std::optional<QByteArray> pdf = renderPdf(m_title, m_paper.pageSize(), drawPage);
    if (!pdf)
        return fail(fromUtf8(NotRendered));
    m_pdf = std::move(*pdf);
}

void CupsJob::submit()
{
    if (done())
        return;
    refusePasswords();
    const auto forget = qScopeGuard([this] { m_cups->cupsSetPasswordCB2(&noPassword, nullptr); });
    const QByteArray name = m_title.toUtf8();
    // The paper the page is drawn for; without it, the queue's own default
    // would win over the user's choice.
    QByteArray mediaName = m_paper.name;
    cups_option_t media{const_cast<char *>("media"), mediaName.data()};
    const int optionCount = mediaName.isEmpty() ? 0 : 1;
    int jobId = 0;
    if (failed(m_cups->cupsCreateDestJob(m_http.get(), m_dest.get(), m_info.get(), &jobId,
                                         name.constData(), optionCount, &media))
        || jobId <= 0) {
        const bool gaveUp = !keepWaiting();
        refuse();
        // The server may have made the job without our hearing of it: it
        // would wait for its page for a quarter of an hour.
        if (gaveUp)
            cleanUp(0);
        return;
    }

    // A half-sent page must never print.
    auto cancel = qScopeGuard([this, jobId] {
        if (keepWaiting())
            m_cups->cupsCancelDestJob(m_http.get(), m_dest.get(), jobId);
        else
            cleanUp(jobId);
    });
    const char *documentName = name.isEmpty() ? nullptr : name.constData();
    if (m_cups->cupsStartDestDocument(m_http.get(), m_dest.get(), m_info.get(), jobId, documentName,
                                      CUPS_FORMAT_PDF, 0, nullptr, 1)
        != HTTP_STATUS_CONTINUE)
        return refuse();

    for (qsizetype offset = 0; offset < m_pdf.size(); offset += WriteChunk) {
        const auto length = size_t(std::min(WriteChunk, m_pdf.size() - offset));
        if (m_cups->cupsWriteRequestData(m_http.get(), m_pdf.constData() + offset, length)
            != HTTP_STATUS_CONTINUE) {
            // The server's answer says more about a broken upload than the write does.
            m_cups->cupsFinishDestDocument(m_http.get(), m_dest.get(), m_info.get());
            return refuse();
        }
    }
    // An answer that never came is no success, whatever libcups says of it.
    if (failed(m_cups->cupsFinishDestDocument(m_http.get(), m_dest.get(), m_info.get()))
        || !keepWaiting())
        return refuse();
    cancel.dismiss();
    follow(jobId);
}

void CupsJob::follow(int jobId)
{
    // The page is taken: a bound of its own for the watch, so that a slow
    // upload does not cut it short.
    m_deadline = QDeadlineTimer(m_timeout, Qt::PreciseTimer);
    std::optional<JobProgress> last;
    QElapsedTimer trouble;
    QElapsedTimer printing;
    const QString printer = printerLabel();
    for (;;) {
        if (std::optional<JobProgress> progress = progressOf(jobId))
            last = std::move(progress);
        if (m_abandoned)
            return;
        // A server that stops answering has the page all the same.
        if (!last)
            return;
        const bool troubled = reportsTrouble(*last);
        const auto lasting = [](QElapsedTimer &since, bool now, std::chrono::milliseconds span) {
            if (!now)
                since.invalidate();
            else if (!since.isValid())
                since.start();
            return since.isValid() && since.elapsed() >= span.count();
        };
        const bool troubleLasted = lasting(trouble, troubled, TroubleGrace);
        const bool printingSettled
            = lasting(printing, last->state == IPP_JSTATE_PROCESSING && !troubled, PrintingSettles);
        const bool final = m_deadline.hasExpired() || troubleLasted || printingSettled;
        if (std::optional<PrintOutcome> outcome = judgeJob(*last, printer, final)) {
            if (outcome->status != PrintOutcome::Status::Accepted)
                m_outcome = std::move(outcome);
            return;
        }
        const QDeadlineTimer next(FollowInterval);
        while (keepWaiting() && !next.hasExpired())
            QThread::msleep(std::min<qint64>(next.remainingTime(), qint64(PollSeconds * 1000)));
    }
}

std::optional<JobProgress> CupsJob::progressOf(int jobId) const
{
    const QByteArray uri = printerUri();
    if (uri.isEmpty())
        return std::nullopt;
    const auto ask = [this](ipp_op_t operation, const QByteArray &printer, int id,
                            std::initializer_list<const char *> attributes) {
        ipp_t *request = m_cups->ippNewRequest(operation);
        m_cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                             printer.constData());
        if (id > 0)
            m_cups->ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
        m_cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
                             nullptr, m_cups->cupsUser());
        requestAttributes(*m_cups, request, attributes);
        IppPtr response(m_cups->cupsDoRequest(m_http.get(), request, "/"));
        return failed(m_cups->cupsLastError()) ? IppPtr() : std::move(response);
    };
    const auto text = [this](ipp_t *response, const char *name) {
        return fromUtf8(m_cups->ippGetString(m_cups->ippFindAttribute(response, name, IPP_TAG_TEXT),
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
        progress.state = ipp_pstate_t(m_cups->ippGetInteger(
            m_cups->ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM), 0));
        progress.reasons = keywords(
            *m_cups,
            m_cups->ippFindAttribute(response.get(), "printer-state-reasons", IPP_TAG_KEYWORD));
        progress.message = text(response.get(), "printer-state-message");
        progress.name = fromUtf8(m_cups->ippGetString(
            m_cups->ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME), 0, nullptr));
        return progress;
    };

    const IppPtr job = ask(IPP_OP_GET_JOB_ATTRIBUTES, uri, jobId,
                           {"job-state", "job-state-reasons", "job-printer-state-message"});
    if (!job)
        return std::nullopt;
    JobProgress progress;
    progress.state = ipp_jstate_t(
        m_cups->ippGetInteger(m_cups->ippFindAttribute(job.get(), "job-state", IPP_TAG_ENUM), 0));
    progress.reasons = keywords(
        *m_cups, m_cups->ippFindAttribute(job.get(), "job-state-reasons", IPP_TAG_KEYWORD));
    progress.printerMessage = text(job.get(), "job-printer-state-message");
    std::optional<PrinterProgress> printer = printerOf(uri);
    if (!printer)
        return std::nullopt;
    progress.printer = std::move(*printer);

    // A class's page waits while all its printers are stopped; their own
    // messages say why.
    const qsizetype classes = uri.indexOf("/classes/");
    if (classes >= 0 && progress.state == IPP_JSTATE_PENDING) {
        for (const QByteArray &member : memberNames()) {
            if (std::optional<PrinterProgress> state
                = printerOf(uri.left(classes) + "/printers/" + member))
                progress.members.append(std::move(*state));
        }
    }
    return progress;
}

void CupsJob::cleanUp(int jobId)
{
    const std::chrono::milliseconds limit = m_abandoned ? CleanUpLimitWhenClosing : CleanUpLimit;
    m_cleanupDeadline = QDeadlineTimer(limit, Qt::PreciseTimer);
    const HttpPtr http = connectToServer(limit, true);
    if (!http)
        return;
    if (jobId > 0) {
        m_cups->cupsCancelDestJob(http.get(), m_dest.get(), jobId);
        return;
    }
    cups_job_t *jobs = nullptr;
    const int count
        = m_cups->cupsGetJobs2(http.get(), &jobs, m_dest->name, 1, CUPS_WHICHJOBS_ACTIVE);
    const auto free = qScopeGuard([&] { m_cups->cupsFreeJobs(std::max(count, 0), jobs); });
    for (int i = 0; i < count; ++i) {
        const cups_job_t &job = jobs[i];
        // No document yet, and made since this job started: the one whose
        // number we never heard.
        if (job.size == 0 && qint64(job.creation_time) >= m_startedAt - ClockSlackSeconds
            && (job.state == IPP_JSTATE_PENDING || job.state == IPP_JSTATE_HELD))
            m_cups->cupsCancelDestJob(http.get(), m_dest.get(), job.id);
    }
}

bool CupsJob::exchangeFailed() const
{
    return !keepWaiting() || m_cups->cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

bool CupsJob::loginRefused() const
{
    const ipp_status_t status = m_cups->cupsLastError();
    return m_passwordAsked || status == IPP_STATUS_ERROR_NOT_AUTHORIZED
        || status == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED;
}

void CupsJob::failExchange()
{
    const ipp_status_t status = m_cups->cupsLastError();
    if (!keepWaiting()) {
        // What libcups says of a request it gave up on ("not found" for a
        // printer it never heard of) is beside the point.
        const ipp_status_t shown = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_timeout).count();
        return fail(cupsErrorLine(shown) + u'\n'
                    + fromUtf8(ServiceSilent).arg(std::max<qint64>(seconds, 1)));
    }
    const QString text = fromUtf8(m_cups->cupsLastErrorString());
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
        return failUnreachable(text);
    if (loginRefused())
        return fail(cupsErrorLine(status) + u'\n' + fromUtf8(LoginRequired));
    if (!failed(status))
        return fail(fromUtf8(CupsFailed));
    fail(cupsErrorLine(status) + u'\n' + (saysSomething(text) ? text : fromUtf8(CupsFailed)));
}

void CupsJob::failUnreachable(const QString &systemText)
{
    QString reason = fromUtf8(ServiceUnreachable);
    if (saysSomething(systemText))
        reason += u": "_s + systemText;
    fail(cupsErrorLine(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) + u'\n' + reason);
}

void CupsJob::refuse()
{
    if (exchangeFailed())
        return failExchange();
    if (loginRefused()) {
        m_outcome = PrintOutcome::refused(fromUtf8(JobRefused) + u'\n' + fromUtf8(LoginRequired));
        return;
    }
    // The libcups message has to be taken before another request replaces it.
    QString message = fromUtf8(JobRefused) + u'\n' + fromUtf8(m_cups->cupsLastErrorString());
    // The administrator's reason (cupsreject -r) is the queue's state message.
    const IppPtr response
        = printerAttributes(*m_cups, m_http.get(), printerUri(), {"printer-state-message"});
    const QString reason
        = fromUtf8(m_cups->ippGetString(m_cups->ippFindAttribute(
                                            response.get(), "printer-state-message", IPP_TAG_TEXT),
                                        0, nullptr))
              .trimmed();
    if (!reason.isEmpty())
        message += u'\n' + reason;
    m_outcome = PrintOutcome::refused(message);
}
