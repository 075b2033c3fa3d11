#include "cupsjob.h"

#include "countednoun.h"
#include "cupslibrary.h"
#include "jobcleanup.h"
#include "jobevents.h"
#include "jobfollow.h"
#include "lpoptions.h"
#include "outsidetext.h"
#include "printmessages.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <system_error>

using namespace PrintMessages;
using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype WriteChunk = 64 * 1024;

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

} // namespace

void CupsJob::DestDeleter::operator()(cups_dest_t *dest) const
{
    CupsLibrary::instance()->cupsFreeDests(1, dest);
}
void CupsJob::DestInfoDeleter::operator()(cups_dinfo_t *info) const
{
    CupsLibrary::instance()->cupsFreeDestInfo(info);
}

CupsJob::CupsJob(const QString &title, const JobTimings &timings)
    : m_title(title)
    , m_timings(timings)
    , m_deadline(timings.timeout, Qt::PreciseTimer)
    , m_startedAt(QDateTime::currentSecsSinceEpoch())
{
    m_clock.start();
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
        return fail(
            withLines(QString::fromUtf8(ServiceFailed), {}, QString::fromUtf8(ServiceFailedNext)));
    refusePasswords();
    // No job is left behind on this thread's callback.
    const auto forget = qScopeGuard([this] { m_cups->cupsSetPasswordCB2(&noPassword, nullptr); });
    // libcups keeps the server it found first in each thread; as the printer,
    // the server is looked up for each job.
    m_cups->cupsSetServer(nullptr);
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
        m_deadline.remainingTimeAsDuration());
    m_http = connectToServer(remaining);
    if (done())
        return;

    // Takes $LPDEST, $PRINTER and lpoptions into account, as lp does.
    m_dest.reset(m_cups->cupsGetNamedDest(m_http.get(), nullptr, nullptr));
    if (!m_dest) {
        // libcups says "not found" of a server it could not ask at all.
        if (exchangeFailed() || m_cups->cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND
            || !serverAnswers())
            return failExchange();
        const std::optional<QString> named = namedDefaultPrinter(UserPrinterSettings::current());
        return fail(named ? printerNotValidMessage(outsideText(*named))
                          : noDefaultPrinterMessage());
    }
    m_info.reset(m_cups->cupsCopyDestInfo(m_http.get(), m_dest.get()));
    if (!m_info) {
        if (exchangeFailed())
            return failExchange();
        return fail(printerNotValidMessage(fromCups(m_dest->name)));
    }

    QList<QueuePaper> queues{queuePaper(m_dest.get(), m_info.get())};
    // A class has no paper of its own: its printers have.
    const char *type = m_cups->cupsGetOption("printer-type", m_dest->num_options, m_dest->options);
    if (type && (QByteArray(type).toUInt() & CUPS_PRINTER_CLASS)) {
        for (const QByteArray &member : memberNames(*m_cups, m_http.get(), printerUri())) {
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

HttpPtr CupsJob::connectToServer(std::chrono::milliseconds limit)
{
    ConnectFailure failure;
    HttpPtr http = connectToScheduler(
        *m_cups, limit, [this] { return bool(m_abandoned); }, &CupsJob::waitFor, this, &failure);
    if (http)
        return http;
    // An abandoned job needs an outcome too, so that nothing follows.
    if (m_abandoned) {
        failExchange();
        return http;
    }
    const QString server = fromCups(m_cups->cupsServer());
    switch (failure.kind) {
    case ConnectFailure::Kind::LookupUnfinished:
        failWithLine(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE,
                     QString::fromUtf8(ServerNameSilent).arg(server, secondsText(secondsWaited())));
        break;
    case ConnectFailure::Kind::UnknownName:
        failWithLine(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE,
                     QString::fromUtf8(ServerNameUnknown).arg(server));
        break;
    case ConnectFailure::Kind::NoConnection:
    case ConnectFailure::Kind::None:
        if (m_deadline.hasExpired())
            failExchange();
        else
            failUnreachable(outsideText(
                QString::fromStdString(std::generic_category().message(failure.error))));
        break;
    }
    return http;
}

qint64 CupsJob::secondsWaited() const
{
    return std::max<qint64>(std::llround(double(m_clock.elapsed()) / 1000.0), 1);
}

void CupsJob::failWithLine(ipp_status_t status, const QString &line)
{
    fail(cupsErrorLine(status) + u'\n' + line);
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

QString CupsJob::printerLabel() const
{
    const QString queue = fromCups(m_dest->name);
    const QString info
        = fromCups(m_cups->cupsGetOption("printer-info", m_dest->num_options, m_dest->options))
              .trimmed();
    if (info.isEmpty() || info == queue)
        return QString::fromUtf8(PrinterByQueue).arg(queue);
    return QString::fromUtf8(PrinterWithDescription).arg(info, queue);
}

void CupsJob::render(const PageDrawer &drawPage)
{
    if (done())
        return;
    std::optional<QByteArray> pdf = renderPdf(m_title, m_paper.pageSize(), drawPage);
    if (!pdf)
        return fail(QString::fromUtf8(NotRendered).arg(printerLabel()));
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
    if (requestFailed(m_cups->cupsCreateDestJob(m_http.get(), m_dest.get(), m_info.get(), &jobId,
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

    // Before the page goes, so that no event of the job is missed.
    const JobEvents events = JobEvents::subscribe(*m_cups, m_http.get(), printerUri(), jobId);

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
        return refuseDocument();

    for (qsizetype offset = 0; offset < m_pdf.size(); offset += WriteChunk) {
        const auto length = size_t(std::min(WriteChunk, m_pdf.size() - offset));
        if (m_cups->cupsWriteRequestData(m_http.get(), m_pdf.constData() + offset, length)
            != HTTP_STATUS_CONTINUE) {
            // The server's answer says more about a broken upload than the write does.
            m_cups->cupsFinishDestDocument(m_http.get(), m_dest.get(), m_info.get());
            return refuseDocument();
        }
    }
    // An answer that never came is no success, whatever libcups says of it.
    if (requestFailed(m_cups->cupsFinishDestDocument(m_http.get(), m_dest.get(), m_info.get()))
        || !keepWaiting())
        return refuseDocument();
    cancel.dismiss();
    follow(jobId, events);
}

void CupsJob::follow(int jobId, const JobEvents &events)
{
    // The page is taken: a bound of its own for the watch, so that a slow
    // upload does not cut it short. The connection's waits heed it too.
    m_deadline = QDeadlineTimer(m_timings.timeout, Qt::PreciseTimer);
    const JobFollow watch(*m_cups, m_http.get(), printerUri(), printerLabel(), m_timings,
                          m_abandoned, m_deadline);
    m_outcome = watch.run(jobId, events);
    if (m_outcome->status == PrintOutcome::Status::Accepted)
        m_outcome->printer = printerLabel();
}

void CupsJob::cleanUp(int jobId)
{
    cancelAbandonedJob(*m_cups, m_dest.get(), jobId, m_startedAt, m_abandoned);
}

bool CupsJob::exchangeFailed() const
{
    return !keepWaiting() || m_cups->cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE
        || secureConnectionFailed();
}

bool CupsJob::serverAnswers()
{
    const IppPtr response(
        m_cups->cupsDoRequest(m_http.get(), m_cups->ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
    const ipp_status_t status = m_cups->cupsLastError();
    return !requestFailed(status) || status == IPP_STATUS_ERROR_NOT_FOUND;
}

bool CupsJob::serverWantsEncryption()
{
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
        m_deadline.remainingTimeAsDuration());
    return schedulerWantsEncryption(
        *m_cups, remaining, [this] { return bool(m_abandoned); }, &CupsJob::waitFor, this);
}

bool CupsJob::loginRefused() const
{
    // A server that asks for a login answers with a challenge, to which no
    // password is given; "not authorized" without one is a refusal whoever
    // logs in.
    return m_passwordAsked
        || m_cups->cupsLastError() == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED;
}

bool CupsJob::secureConnectionFailed() const
{
    const ipp_status_t status = m_cups->cupsLastError();
    return status == IPP_STATUS_ERROR_CUPS_PKI || status == IPP_STATUS_ERROR_CUPS_UPGRADE_REQUIRED;
}

void CupsJob::failExchange()
{
    const ipp_status_t status = m_cups->cupsLastError();
    if (!keepWaiting()) {
        // What libcups says of a request it gave up on ("not found" for a
        // printer it never heard of) is beside the point.
        return failWithLine(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE,
                            QString::fromUtf8(ServiceSilent).arg(secondsText(secondsWaited())));
    }
    const QString text = fromCups(m_cups->cupsLastErrorString());
    const QString reason = saysSomething(text) ? labelled(Reason, text) : QString();
    if (secureConnectionFailed()) {
        return failWithLine(status,
                            withLines(QString::fromUtf8(SecureConnectionFailed), {reason},
                                      QString::fromUtf8(SecureConnectionFailedNext)));
    }
    // What libcups says of a secure connection it could not make is beside
    // the point: a missing printer, a bad file descriptor, a server away.
    if (serverWantsEncryption()) {
        return failWithLine(IPP_STATUS_ERROR_CUPS_UPGRADE_REQUIRED,
                            withLines(QString::fromUtf8(SecureConnectionFailed), {},
                                      QString::fromUtf8(SecureConnectionFailedNext)));
    }
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
        return failUnreachable(text);
    if (loginRefused()) {
        return failWithLine(
            status,
            withLines(QString::fromUtf8(ServiceRefused), {}, QString::fromUtf8(LoginRequired)));
    }
    const QString failed = withLines(QString::fromUtf8(ServiceFailed), {reason},
                                     QString::fromUtf8(ServiceFailedNext));
    if (!requestFailed(status))
        return fail(failed);
    failWithLine(status, failed);
}

void CupsJob::failUnreachable(const QString &systemText)
{
    const QString reason = saysSomething(systemText) ? labelled(Reason, systemText) : QString();
    failWithLine(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE,
                 withLines(QString::fromUtf8(ServiceUnreachable), {reason},
                           QString::fromUtf8(ServiceUnreachableNext)));
}

void CupsJob::refuseDocument()
{
    // The job made a moment ago is not there: a scheduler that restarted
    // without it, or a queue deleted under it.
    if (keepWaiting() && m_cups->cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
        m_outcome = PrintOutcome::failed(withLines(
            QString::fromUtf8(JobVanished).arg(printerLabel()), {}, QString::fromUtf8(PrintAgain)));
        return;
    }
    refuse();
}

void CupsJob::refuse()
{
    if (exchangeFailed())
        return failExchange();
    const QString refused = QString::fromUtf8(JobRefused).arg(printerLabel());
    if (loginRefused()) {
        m_outcome = PrintOutcome::refused(withLines(refused, {}, QString::fromUtf8(LoginRequired)));
        return;
    }
    // The libcups message has to be taken before another request replaces it.
    const bool notPermitted = m_cups->cupsLastError() == IPP_STATUS_ERROR_NOT_AUTHORIZED;
    const QString why = labelled(Reason, fromCups(m_cups->cupsLastErrorString()));
    // The administrator's reason (cupsreject -r) is the queue's state message.
    const IppPtr response
        = printerAttributes(*m_cups, m_http.get(), printerUri(), {"printer-state-message"});
    const QString says = labelled(
        PrinterSays,
        fromCups(m_cups->ippGetString(
            m_cups->ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT), 0,
            nullptr)));
    const QString next = notPermitted ? QString::fromUtf8(PrintingNotPermitted).arg(printerLabel())
                                      : QString::fromUtf8(JobRefusedNext);
    m_outcome = PrintOutcome::refused(withLines(refused, {why, says}, next));
}
