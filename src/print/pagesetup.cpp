/*
 * Prepares the sheet and the coordinates a page is drawn in, and renders the page to PDF in
 * memory. renderPdf applies the full-sheet layout, then hands the drawer the logical sheet from
 * setUpLogicalPage.
 */
#include "pagesetup.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRect>
#include <QSize>
#include <QString>

namespace {

constexpr int LogicalDpi = 96;
// As QPrinter::HighResolution gives on a printer.
constexpr int PdfResolution = 600;

} // namespace

QPageLayout fullSheetLayout(const QPageSize &pageSize)
{
    return QPageLayout(pageSize, QPageLayout::Portrait, QMarginsF());
}

QRectF setUpLogicalPage(QPainter &painter, int deviceResolution)
{
    const QRect device = painter.viewport();
    // At 600 dpi the scale is 0.16, so a device 4960 pixels wide becomes 794 units.
    const double scale = double(LogicalDpi) / deviceResolution;
    const QSize logical(qRound(device.width() * scale), qRound(device.height() * scale));
    painter.setWindow(QRect(QPoint(0, 0), logical));
    painter.setViewport(device);
    return QRectF(QPointF(0, 0), QSizeF(logical));
}

std::optional<QByteArray> renderPdf(const QString &title, const QPageSize &pageSize,
                                    const PageDrawer &drawPage)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(PdfResolution);
        writer.setTitle(title);
        // The layout must be set before the painter begins, since the logical page is measured
        // from the painter's viewport.
        writer.setPageLayout(fullSheetLayout(pageSize));

        QPainter painter;
        if (!painter.begin(&writer))
            return std::nullopt;
        drawPage(painter, setUpLogicalPage(painter, PdfResolution));
        // Ending the painter completes the document, so the buffer is read only after this
        // succeeds.
        if (!painter.end())
            return std::nullopt;
    }
    return buffer.data();
}
