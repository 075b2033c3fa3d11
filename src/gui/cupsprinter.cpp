#include "cupsprinter.h"

#include "printmessages.h"

#include <QBuffer>
#include <QByteArray>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRect>
#include <QRectF>
#include <QScopeGuard>
#include <QSize>

#include "cupslibrary.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

using namespace PrintMessages;

namespace {

// High resolution, as QPrinter::HighResolution would give on a printer.
constexpr int PdfResolution = 600;
// The page is drawn in the units of the screen layouts.
constexpr int LogicalDpi = 96;
constexpr int ConnectTimeoutMs = 30000;
constexpr qsizetype WriteChunk = 64 * 1024;
// pwg_media_t sizes are in hundredths of a millimetre.
constexpr double PwgUnitsPerMillimetre = 100.0;

constexpr char NoErrorNumber[] = "A CUPS function failed";
constexpr char NotRendered[] = "The page could not be prepared for printing";

// A missing print system library is a CUPS failure without a number.
const CupsLibrary &cups()
{
    if (const CupsLibrary *library = CupsLibrary::instance())
        return *library;
    throw std::runtime_error(NoErrorNumber);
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
using DestPtr = std::unique_ptr<cups_dest_t, DestDeleter>;
using DestInfoPtr = std::unique_ptr<cups_dinfo_t, DestInfoDeleter>;
using HttpPtr = std::unique_ptr<http_t, HttpDeleter>;

std::string lastErrorText()
{
    const char *text = cups().cupsLastErrorString();
    return text ? text : "";
}

bool failed(ipp_status_t status)
{
    return status > IPP_STATUS_OK_EVENTS_COMPLETE;
}

[[noreturn]] void throwCupsError()
{
    const ipp_status_t status = cups().cupsLastError();
    if (status == IPP_STATUS_OK)
        throw std::runtime_error(NoErrorNumber);
    throw std::runtime_error("CUPS Error.  Code: " + std::to_string(int(status)) + ".\n"
                             + lastErrorText());
}

// The libcups message has to be taken before anything else (a cancel) replaces it.
std::runtime_error refusal()
{
    return std::runtime_error(std::string(JobRefused) + '\n' + lastErrorText());
}

// A NULL default is either "none chosen" or "print system unreachable", and
// cups().cupsGetNamedDest() reports both as not-found; only listing the printers tells
// them apart.
[[noreturn]] void throwNoDefault()
{
    cups_dest_t *dests = nullptr;
    const int count = cups().cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    const ipp_status_t status = cups().cupsLastError();
    cups().cupsFreeDests(std::max(count, 0), dests);
    if (count < 0 || (count == 0 && failed(status) && status != IPP_STATUS_ERROR_NOT_FOUND))
        throwCupsError();
    throw std::runtime_error(NoDefaultPrinter);
}

DestPtr defaultDestination()
{
    // Takes $LPDEST, $PRINTER and lpoptions into account, as lp does.
    DestPtr dest(cups().cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
    if (!dest)
        throwNoDefault();
    return dest;
}

const pwg_media_t *mediaNamed(const char *name)
{
    if (!name || !*name)
        return nullptr;
    // A user's lpoptions may hold a PPD or legacy name instead of a PWG one.
    if (const pwg_media_t *media = cups().pwgMediaForPWG(name))
        return media;
    if (const pwg_media_t *media = cups().pwgMediaForPPD(name))
        return media;
    return cups().pwgMediaForLegacy(name);
}

// Size of a media-col value's media-size, in hundredths of a millimetre.
QSize mediaColSize(ipp_attribute_t *mediaCol)
{
    ipp_t *col = cups().ippGetCollection(mediaCol, 0);
    ipp_t *size = cups().ippGetCollection(
        cups().ippFindAttribute(col, "media-size", IPP_TAG_BEGIN_COLLECTION), 0);
    return QSize(
        cups().ippGetInteger(cups().ippFindAttribute(size, "x-dimension", IPP_TAG_INTEGER), 0),
        cups().ippGetInteger(cups().ippFindAttribute(size, "y-dimension", IPP_TAG_INTEGER), 0));
}

QSize defaultMediaSize(http_t *http, cups_dest_t *dest, cups_dinfo_t *info)
{
    // The user's own choice (lpoptions) comes first, as lp would take it.
    if (const pwg_media_t *media
        = mediaNamed(cups().cupsGetOption("media", dest->num_options, dest->options)))
        return QSize(media->width, media->length);
    // The collection holds the dimensions themselves; the scheduler leaves
    // media-default empty where several PPD sizes share one PWG name (Letter).
    const QSize size = mediaColSize(cups().cupsFindDestDefault(http, dest, info, "media-col"));
    if (!size.isEmpty())
        return size;
    if (ipp_attribute_t *attr = cups().cupsFindDestDefault(http, dest, info, "media")) {
        if (const pwg_media_t *media = mediaNamed(cups().ippGetString(attr, 0, nullptr)))
            return QSize(media->width, media->length);
    }
    return {};
}

QPageSize defaultPageSize(http_t *http, cups_dest_t *dest, cups_dinfo_t *info)
{
    const QSize size = defaultMediaSize(http, dest, info);
    if (size.isEmpty())
        return QPageSize(QPageSize::A4);
    return QPageSize(QSizeF(size) / PwgUnitsPerMillimetre, QPageSize::Millimeter, QString(),
                     QPageSize::FuzzyMatch);
}

QByteArray renderPdf(const QString &title, const QPageSize &pageSize,
                     const CupsPrinter::PageDrawer &drawPage)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(PdfResolution);
        writer.setTitle(title);
        // The page draws its own margins; the whole sheet is its to fill.
        writer.setPageLayout(QPageLayout(pageSize, QPageLayout::Portrait, QMarginsF()));

        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error(NotRendered);
        const QRect device = painter.viewport();
        const QSize logical(qRound(device.width() * double(LogicalDpi) / PdfResolution),
                            qRound(device.height() * double(LogicalDpi) / PdfResolution));
        painter.setWindow(QRect(QPoint(0, 0), logical));
        painter.setViewport(device);
        drawPage(painter, QRectF(QPointF(0, 0), QSizeF(logical)));
        if (!painter.end())
            throw std::runtime_error(NotRendered);
    }
    return buffer.data();
}

void submit(http_t *http, cups_dest_t *dest, cups_dinfo_t *info, const QString &title,
            const QByteArray &pdf)
{
    const QByteArray name = title.toUtf8();
    int jobId = 0;
    if (failed(cups().cupsCreateDestJob(http, dest, info, &jobId, name.constData(), 0, nullptr))
        || jobId <= 0)
        throw refusal();

    // A half-sent page must never print.
    auto cancel = qScopeGuard([=] { cups().cupsCancelDestJob(http, dest, jobId); });
    const char *documentName = name.isEmpty() ? nullptr : name.constData();
    if (cups().cupsStartDestDocument(http, dest, info, jobId, documentName, CUPS_FORMAT_PDF, 0,
                                     nullptr, 1)
        != HTTP_STATUS_CONTINUE)
        throw refusal();

    for (qsizetype offset = 0; offset < pdf.size(); offset += WriteChunk) {
        const auto length = size_t(std::min(WriteChunk, pdf.size() - offset));
        if (cups().cupsWriteRequestData(http, pdf.constData() + offset, length)
            != HTTP_STATUS_CONTINUE) {
            // The server's answer says more about a broken upload than the write does.
            cups().cupsFinishDestDocument(http, dest, info);
            throw refusal();
        }
    }
    if (failed(cups().cupsFinishDestDocument(http, dest, info)))
        throw refusal();
    cancel.dismiss();
}

} // namespace

void CupsPrinter::print(const QString &title, const PageDrawer &drawPage)
{
    // A nested event loop (a modal box, a drawing callback) can bring a
    // second press while the first job is still on its way.
    if (m_printing)
        throw std::runtime_error(PrintingInProgress);
    m_printing = true;
    const auto done = qScopeGuard([this] { m_printing = false; });

    DestPtr dest = defaultDestination();
    // The scheduler that named the destination, not cupsConnectDest(): that
    // follows the queue's printer-uri, "ipp://localhost/...", and so misses a
    // scheduler reached through a socket ($CUPS_SERVER).
    HttpPtr http(cups().httpConnect2(cups().cupsServer(), cups().ippPort(), nullptr, AF_UNSPEC,
                                     cups().cupsEncryption(), 1, ConnectTimeoutMs, nullptr));
    if (!http)
        throw std::runtime_error(PrinterNotValid);
    DestInfoPtr info(cups().cupsCopyDestInfo(http.get(), dest.get()));
    if (!info)
        throw std::runtime_error(PrinterNotValid);

    const QPageSize pageSize = defaultPageSize(http.get(), dest.get(), info.get());
    const QByteArray pdf = renderPdf(title, pageSize, drawPage);
    submit(http.get(), dest.get(), info.get(), title, pdf);
}
