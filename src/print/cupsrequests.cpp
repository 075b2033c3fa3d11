#include "cupsrequests.h"

#include "cupslibrary.h"
#include "hostlookup.h"
#include "outsidetext.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

// A connect cannot be abandoned half-way: it goes in slices this long, so
// that closing the program never waits for more than one.
constexpr std::chrono::milliseconds ConnectSlice{250};
// A server that does not take the connection in this time is not reachable.
constexpr std::chrono::milliseconds ConnectLimit{5000};

} // namespace

void HttpDeleter::operator()(http_t *http) const
{
    CupsLibrary::instance()->httpClose(http);
}

void IppDeleter::operator()(ipp_t *ipp) const
{
    CupsLibrary::instance()->ippDelete(ipp);
}

HttpPtr connectToScheduler(const CupsLibrary &cups, std::chrono::milliseconds limit,
                           const std::function<bool()> &giveUp,
                           int (*keepWaiting)(http_t *, void *), void *context,
                           ConnectFailure *failure, std::optional<http_encryption_t> encryption)
{
    // The scheduler that libcups names, not cupsConnectDest(): that follows
    // the queue's printer-uri, "ipp://localhost/...", and so misses a
    // scheduler reached through a socket ($CUPS_SERVER).
    *failure = {};
    const QByteArray host = cups.cupsServer();
    const int port = cups.ippPort();
    HostLookup lookup(cups, host, port);
    const QDeadlineTimer whole(limit, Qt::PreciseTimer);
    if (!lookup.wait(limit, giveUp, ConnectSlice)) {
        failure->kind = ConnectFailure::Kind::LookupUnfinished;
        return {};
    }
    http_addrlist_t *addresses = lookup.addresses();
    if (!addresses) {
        failure->kind = ConnectFailure::Kind::UnknownName;
        return {};
    }
    const QDeadlineTimer deadline(std::min(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               whole.remainingTimeAsDuration()),
                                           ConnectLimit),
                                  Qt::PreciseTimer);
    HttpPtr http;
    for (;;) {
        const auto slice = std::min(ConnectSlice,
                                    std::chrono::duration_cast<std::chrono::milliseconds>(
                                        deadline.remainingTimeAsDuration()));
        QElapsedTimer attempt;
        attempt.start();
        errno = 0;
        http.reset(cups.httpConnect2(host.constData(), port, addresses, AF_UNSPEC,
                                     encryption.value_or(cups.cupsEncryption()), 1,
                                     int(std::max<qint64>(slice.count(), 1)), nullptr));
        failure->error = errno;
        // Only a connect that ran out of its slice is worth another: a
        // refused one is refused at once.
        const bool timedOut = attempt.elapsed() + 10 >= slice.count();
        if (http || !timedOut || deadline.hasExpired() || giveUp())
            break;
    }
    if (!http) {
        failure->kind = ConnectFailure::Kind::NoConnection;
        return {};
    }
    // Without this, a server that takes the connection and never answers
    // holds each request for a minute.
    cups.httpSetTimeout(http.get(), PollSeconds, keepWaiting, context);
    return http;
}

bool schedulerWantsEncryption(const CupsLibrary &cups, std::chrono::milliseconds limit,
                              const std::function<bool()> &giveUp,
                              int (*keepWaiting)(http_t *, void *), void *context)
{
    ConnectFailure failure;
    const HttpPtr http = connectToScheduler(cups, limit, giveUp, keepWaiting, context, &failure,
                                            HTTP_ENCRYPTION_NEVER);
    if (!http)
        return false;
    // An empty request: the scheduler answers 426 before it would read one.
    cups.httpClearFields(http.get());
    cups.httpSetField(http.get(), HTTP_FIELD_CONTENT_TYPE, "application/ipp");
    cups.httpSetLength(http.get(), 0);
    if (cups.httpPost(http.get(), "/") != 0)
        return false;
    http_status_t status = HTTP_STATUS_CONTINUE;
    while (status == HTTP_STATUS_CONTINUE)
        status = cups.httpUpdate(http.get());
    return status == HTTP_STATUS_UPGRADE_REQUIRED;
}

QString fromCups(const char *text)
{
    return outsideText(QString::fromUtf8(text ? text : ""));
}

bool requestFailed(ipp_status_t status)
{
    return status > IPP_STATUS_OK_EVENTS_COMPLETE;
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

QByteArrayList memberNames(const CupsLibrary &cups, http_t *http, const QByteArray &uri)
{
    const IppPtr response = printerAttributes(cups, http, uri, {"member-names"});
    if (!response)
        return {};
    return keywords(cups, cups.ippFindAttribute(response.get(), "member-names", IPP_TAG_NAME));
}
