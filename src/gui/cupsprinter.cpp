#include "cupsprinter.h"

#include "cupslibrary.h"
#include "printmessages.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QFutureWatcher>
#include <QPageSize>
#include <QPromise>
#include <QScopeGuard>
#include <QSize>
#include <QSizeF>
#include <QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>
#include <system_error>

using namespace PrintMessages;
using namespace Qt::StringLiterals;

namespace {

// How often a wait for the print server looks at the job's deadline and at
// whether the job has been abandoned.
constexpr double PollSeconds = 0.1;
// Connecting cannot be abandoned half-way; a server that does not take the
// connection in this time is not reachable.
constexpr std::chrono::milliseconds ConnectLimit{5000};
constexpr qsizetype WriteChunk = 64 * 1024;
// pwg_media_t sizes are in hundredths of a millimetre.
constexpr double PwgUnitsPerMillimetre = 100.0;
// Smaller than A7 (74 x 105 mm) either way is a mistaken setting, not paper:
// the page would shrink to nothing.
constexpr double SmallestPaperMm = 74;

QString fromUtf8(const char *text)
{
    return QString::fromUtf8(text ? text : "");
}

// The deleters run only on what the loaded library made.
struct DestDeleter
{
    void operator()(cups_dest_t *dest) const { CupsLibrary::instance()->cupsFreeDests(1, dest); }
};
struct DestInfoDeleter
{
    void operator()(cups_dinfo_t *info) const { CupsLibrary::instance()->cupsFreeDestInfo(info); }
};
struct HttpDeleter
{
    void operator()(http_t *http) const { CupsLibrary::instance()->httpClose(http); }
};
struct IppDeleter
{
    void operator()(ipp_t *ipp) const { CupsLibrary::instance()->ippDelete(ipp); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestDeleter>;
using DestInfoPtr = std::unique_ptr<cups_dinfo_t, DestInfoDeleter>;
using HttpPtr = std::unique_ptr<http_t, HttpDeleter>;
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

// Whether the user, rather than the print server, names the default queue,
// where libcups looks for such a name.
bool defaultNamedByUser()
{
    if (qEnvironmentVariableIsSet("LPDEST"))
        return true;
    const QString printer = qEnvironmentVariable("PRINTER");
    if (!printer.isEmpty() && printer != u"lp"_s)
        return true;
    const QStringList files{
        qEnvironmentVariable("HOME") + u"/.cups/lpoptions"_s,
        qEnvironmentVariable("CUPS_SERVERROOT", u"/etc/cups"_s) + u"/lpoptions"_s,
    };
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!file.atEnd()) {
            if (file.readLine().trimmed().toLower().startsWith("default "))
                return true;
        }
    }
    return false;
}

struct QueueState
{
    ipp_pstate_t state = IPP_PSTATE_IDLE;
    QString message;
};

} // namespace

// One job's way through the print system: found, drawn, sent. open() and
// submit() run on a worker thread, render() on the printer's; each step does
// nothing once the job has an outcome. The futures that chain the steps
// hand the job from thread to thread.
class CupsJob
{
public:
    CupsJob(const QString &title, std::chrono::milliseconds timeout)
        : m_title(title)
        , m_timeout(timeout)
        , m_deadline(timeout, Qt::PreciseTimer)
    {
    }
    Q_DISABLE_COPY_MOVE(CupsJob)

    void open();
    void render(const PageDrawer &drawPage);
    void submit();

    QFuture<PrintOutcome> start()
    {
        m_promise.start();
        return m_promise.future();
    }
    void finish()
    {
        m_promise.addResult(m_outcome.value_or(PrintOutcome::accepted()));
        m_promise.finish();
    }
    // An abandoned job's outcome is cancelled.
    void abandon() { m_abandoned = true; }

private:
    bool done() const { return m_outcome.has_value(); }
    bool keepWaiting() const { return !m_abandoned && !m_deadline.hasExpired(); }
    static int keepWaiting(http_t *, void *job)
    {
        return static_cast<CupsJob *>(job)->keepWaiting();
    }

    void connectToServer();
    struct Paper
    {
        QSize size; // in hundredths of a millimetre; empty where unknown
        QByteArray name; // PWG
        QPageSize pageSize() const;
    };
    Paper defaultPaper() const;
    QueueState queueState() const;

    void fail(const QString &message) { m_outcome = PrintOutcome::failed(message); }
    bool exchangeFailed() const;
    void failExchange();
    void failUnreachable(const QString &systemText);
    void refuse();

    const QString m_title;
    const std::chrono::milliseconds m_timeout;
    const QDeadlineTimer m_deadline;
    std::atomic_bool m_abandoned = false;

    const CupsLibrary *m_cups = nullptr;
    HttpPtr m_http;
    DestPtr m_dest;
    DestInfoPtr m_info;
    Paper m_paper;
    QByteArray m_pdf;
    std::optional<PrintOutcome> m_outcome;
    QPromise<PrintOutcome> m_promise;
};

void CupsJob::open()
{
    m_cups = CupsLibrary::instance();
    if (!m_cups)
        return fail(fromUtf8(CupsFailed));
    // libcups keeps the server it found first in each thread; as the printer,
    // the server is looked up for each job.
    m_cups->cupsSetServer(nullptr);
    connectToServer();
    if (done())
        return;

    // Takes $LPDEST, $PRINTER and lpoptions into account, as lp does.
    m_dest.reset(m_cups->cupsGetNamedDest(m_http.get(), nullptr, nullptr));
    if (!m_dest) {
        if (exchangeFailed() || m_cups->cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
            return failExchange();
        return fail(fromUtf8(defaultNamedByUser() ? PrinterNotValid : NoDefaultPrinter));
    }
    m_info.reset(m_cups->cupsCopyDestInfo(m_http.get(), m_dest.get()));
    if (!m_info) {
        if (exchangeFailed())
            return failExchange();
        return fail(fromUtf8(PrinterNotValid));
    }
    m_paper = defaultPaper();
}

void CupsJob::connectToServer()
{
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
        m_deadline.remainingTimeAsDuration());
    // The scheduler that libcups names, not cupsConnectDest(): that follows
    // the queue's printer-uri, "ipp://localhost/...", and so misses a
    // scheduler reached through a socket ($CUPS_SERVER).
    errno = 0;
    m_http.reset(m_cups->httpConnect2(m_cups->cupsServer(), m_cups->ippPort(), nullptr, AF_UNSPEC,
                                      m_cups->cupsEncryption(), 1,
                                      int(std::min(remaining, ConnectLimit).count()), nullptr));
    const int error = errno;
    if (!m_http)
        return failUnreachable(QString::fromStdString(std::generic_category().message(error)));
    // Every later wait for the server comes back here within PollSeconds;
    // without this, a server that takes the connection and never answers
    // holds each request for a minute.
    m_cups->httpSetTimeout(m_http.get(), PollSeconds, &CupsJob::keepWaiting, this);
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
    const QByteArray name = m_title.toUtf8();
    // The paper the page is drawn for; without it, the queue's own default
    // would win over the user's choice.
    QByteArray mediaName = m_paper.name;
    cups_option_t media{const_cast<char *>("media"), mediaName.data()};
    const int optionCount = mediaName.isEmpty() ? 0 : 1;
    int jobId = 0;
    if (failed(m_cups->cupsCreateDestJob(m_http.get(), m_dest.get(), m_info.get(), &jobId,
                                         name.constData(), optionCount, &media))
        || jobId <= 0)
        return refuse();

    // A half-sent page must never print.
    auto cancel = qScopeGuard([this, jobId] {
        if (keepWaiting())
            m_cups->cupsCancelDestJob(m_http.get(), m_dest.get(), jobId);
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
    if (failed(m_cups->cupsFinishDestDocument(m_http.get(), m_dest.get(), m_info.get())))
        return refuse();
    cancel.dismiss();

    // A stopped queue takes the job and holds it; the user would wait at the
    // printer for a page that does not come.
    const QueueState queue = queueState();
    if (queue.state == IPP_PSTATE_STOPPED) {
        QString message = fromUtf8(QueueStopped).arg(u"«"_s + fromUtf8(m_dest->name) + u"»"_s);
        if (!queue.message.isEmpty())
            message += u'\n' + queue.message;
        m_outcome = PrintOutcome::held(message);
    }
}

QueueState CupsJob::queueState() const
{
    QueueState result;
    const char *uri
        = m_cups->cupsGetOption("printer-uri-supported", m_dest->num_options, m_dest->options);
    if (!uri)
        return result;
    ipp_t *request = m_cups->ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    m_cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char *const attributes[] = {"printer-state", "printer-state-message"};
    m_cups->ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                          int(std::size(attributes)), nullptr, attributes);
    // cupsDoRequest() frees the request.
    const IppPtr response(m_cups->cupsDoRequest(m_http.get(), request, "/"));
    if (!response)
        return result;
    if (ipp_attribute_t *state
        = m_cups->ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM))
        result.state = ipp_pstate_t(m_cups->ippGetInteger(state, 0));
    if (ipp_attribute_t *message
        = m_cups->ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT))
        result.message = fromUtf8(m_cups->ippGetString(message, 0, nullptr)).trimmed();
    return result;
}

bool CupsJob::exchangeFailed() const
{
    return !keepWaiting() || m_cups->cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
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
    // The libcups message has to be taken before another request replaces it.
    QString message = fromUtf8(JobRefused) + u'\n' + fromUtf8(m_cups->cupsLastErrorString());
    // The administrator's reason (cupsreject -r) is the queue's state message.
    const QueueState queue = queueState();
    if (!queue.message.isEmpty())
        message += u'\n' + queue.message;
    m_outcome = PrintOutcome::refused(message);
}

CupsJob::Paper CupsJob::defaultPaper() const
{
    const auto named = [this](const char *name) -> const pwg_media_t * {
        if (!name || !*name)
            return nullptr;
        // A user's lpoptions may hold a PPD or legacy name instead of a PWG one.
        if (const pwg_media_t *media = m_cups->pwgMediaForPWG(name))
            return media;
        if (const pwg_media_t *media = m_cups->pwgMediaForPPD(name))
            return media;
        return m_cups->pwgMediaForLegacy(name);
    };
    const auto plausible = [](const pwg_media_t *media) {
        constexpr double smallest = SmallestPaperMm * PwgUnitsPerMillimetre;
        return media && media->width >= smallest && media->length >= smallest;
    };

    // The user's own choice (lpoptions) comes first, as lp would take it.
    if (const pwg_media_t *media
        = named(m_cups->cupsGetOption("media", m_dest->num_options, m_dest->options));
        plausible(media))
        return {QSize(media->width, media->length), media->pwg};

    // The collection holds the dimensions themselves; the scheduler leaves
    // media-default empty where several PPD sizes share one PWG name (Letter).
    http_t *http = m_http.get();
    ipp_t *col = m_cups->ippGetCollection(
        m_cups->cupsFindDestDefault(http, m_dest.get(), m_info.get(), "media-col"), 0);
    ipp_t *size = m_cups->ippGetCollection(
        m_cups->ippFindAttribute(col, "media-size", IPP_TAG_BEGIN_COLLECTION), 0);
    const QSize collected(
        m_cups->ippGetInteger(m_cups->ippFindAttribute(size, "x-dimension", IPP_TAG_INTEGER), 0),
        m_cups->ippGetInteger(m_cups->ippFindAttribute(size, "y-dimension", IPP_TAG_INTEGER), 0));
    if (const pwg_media_t *media = m_cups->pwgMediaForSize(collected.width(), collected.height());
        plausible(media))
        return {collected, media->pwg};

    ipp_attribute_t *media = m_cups->cupsFindDestDefault(http, m_dest.get(), m_info.get(), "media");
    if (const pwg_media_t *found = named(media ? m_cups->ippGetString(media, 0, nullptr) : nullptr);
        plausible(found))
        return {QSize(found->width, found->length), found->pwg};
    return {};
}

QPageSize CupsJob::Paper::pageSize() const
{
    if (size.isEmpty())
        return QPageSize(QPageSize::A4);
    return QPageSize(QSizeF(size) / PwgUnitsPerMillimetre, QPageSize::Millimeter, QString(),
                     QPageSize::FuzzyMatch);
}

CupsPrinter::CupsPrinter(QObject *parent)
    : QObject(parent)
{
    // One job at a time, and its steps in order.
    m_pool.setMaxThreadCount(1);
}

CupsPrinter::~CupsPrinter()
{
    if (m_job)
        m_job->abandon();
    m_pool.waitForDone();
}

QFuture<PrintOutcome> CupsPrinter::print(const QString &title, const PageDrawer &drawPage)
{
    if (m_printing)
        return QtFuture::makeReadyFuture(
            PrintOutcome::failed(QString::fromUtf8(PrintingInProgress)));
    m_printing = true;
    auto job = std::make_shared<CupsJob>(title, m_timeout);
    m_job = job;
    const QFuture<PrintOutcome> outcome = job->start();
    inBackground([job] { job->open(); },
                 [this, job, drawPage] {
                     job->render(drawPage);
                     inBackground([job] { job->submit(); },
                                  [this, job] {
                                      m_printing = false;
                                      m_job.reset();
                                      job->finish();
                                  });
                 });
    return outcome;
}

void CupsPrinter::inBackground(const std::function<void()> &work, const std::function<void()> &then)
{
    // A watcher rather than QFuture::then(): its connection goes with this
    // object, so that nothing comes back to a printer that is gone.
    auto *watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, then] {
        watcher->deleteLater();
        then();
    });
    watcher->setFuture(QtConcurrent::run(&m_pool, work));
}
