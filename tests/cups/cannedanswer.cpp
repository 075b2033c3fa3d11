/*
 * Builds whole HTTP/1.1 responses as byte arrays, with no socket or shared state. All of them
 * begin with the same status line builder. The IPP response is put together by libcups and
 * serialized into memory first, because its length goes into the HTTP header before it.
 */
#include "cannedanswer.h"

#include <cups/cups.h>

#include <memory>

namespace {

struct IppDeleter
{
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};

// The context is the QByteArray handed to ippWriteIO() as its destination. Returning the full
// count tells libcups that everything was written.
ssize_t appendTo(void *context, ipp_uchar_t *buffer, size_t bytes)
{
    static_cast<QByteArray *>(context)->append(reinterpret_cast<const char *>(buffer),
                                               qsizetype(bytes));
    return ssize_t(bytes);
}

// In English whatever the locale, unlike libcups' httpStatus().
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case HTTP_STATUS_CONTINUE:
        return "Continue";
    case HTTP_STATUS_SWITCHING_PROTOCOLS:
        return "Switching Protocols";
    case HTTP_STATUS_OK:
        return "OK";
    case HTTP_STATUS_BAD_REQUEST:
        return "Bad Request";
    case HTTP_STATUS_UNAUTHORIZED:
        return "Unauthorized";
    case HTTP_STATUS_FORBIDDEN:
        return "Forbidden";
    case HTTP_STATUS_NOT_FOUND:
        return "Not Found";
    case HTTP_STATUS_UPGRADE_REQUIRED:
        return "Upgrade Required";
    case HTTP_STATUS_SERVER_ERROR:
        return "Internal Server Error";
    case HTTP_STATUS_SERVICE_UNAVAILABLE:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

QByteArray statusLine(int status)
{
    return QByteArrayLiteral("HTTP/1.1 ") + QByteArray::number(status) + ' ' + reasonPhrase(status)
        + "\r\n";
}

} // namespace

namespace CannedAnswer {

// The given status travels inside the IPP body; the HTTP status is 200 even when the IPP one is an
// error.
QByteArray ipp(int status, const QByteArray &message, int requestId, int versionMajor,
               int versionMinor)
{
    const std::unique_ptr<ipp_t, IppDeleter> response(ippNew());
    ippSetVersion(response.get(), versionMajor, versionMinor);
    ippSetStatusCode(response.get(), ipp_status_t(status));
    ippSetRequestId(response.get(), requestId);
    // IPP wants the charset first and the natural language second in the operation group, so the
    // order of these calls matters.
    ippAddString(response.get(), IPP_TAG_OPERATION, IPP_TAG_CHARSET, "attributes-charset", nullptr,
                 "utf-8");
    ippAddString(response.get(), IPP_TAG_OPERATION, IPP_TAG_LANGUAGE, "attributes-natural-language",
                 nullptr, "en");
    if (!message.isEmpty())
        ippAddString(response.get(), IPP_TAG_OPERATION, IPP_TAG_TEXT, "status-message", nullptr,
                     message.constData());
    QByteArray body;
    ippWriteIO(&body, appendTo, 1, nullptr, response.get());
    return statusLine(HTTP_STATUS_OK) + "Content-Type: application/ipp\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray http(int status)
{
    QByteArray answer = statusLine(status);
    // The header block is still open here: the blank line that ends it comes with Content-Length
    // below, so 426 can slip its two lines in between.
    if (status == HTTP_STATUS_UPGRADE_REQUIRED)
        answer += "Upgrade: TLS/1.2,HTTP/1.1\r\nConnection: Upgrade\r\n";
    return answer + "Content-Length: 0\r\n\r\n";
}

QByteArray switchingToTls()
{
    // A 101 response has no body, so no Content-Length is given; the bytes after the blank line
    // already belong to TLS.
    return statusLine(HTTP_STATUS_SWITCHING_PROTOCOLS)
        + "Upgrade: TLS/1.2,HTTP/1.1\r\nConnection: Upgrade\r\n\r\n";
}

QByteArray continueAnswer()
{
    return statusLine(HTTP_STATUS_CONTINUE) + "\r\n";
}

} // namespace CannedAnswer
