/*
 * Runs one print job within a single call: it opens the default printer, maps device pixels to
 * logical units, lets the caller's function draw, then ends the job. Failures found on the way
 * throw, and the busy flag is cleared however the call ends.
 */
#include "systemprinter.h"

#include "printmessages.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRect>
#include <QRectF>
#include <QScopeGuard>

#include <stdexcept>

using namespace PrintMessages;

namespace {

// The page is drawn in the units of the screen layouts.
constexpr int LogicalDpi = 96;

} // namespace

void SystemPrinter::print(const QString &title, const PageDrawer &drawPage)
{
    // A nested call throws before the guard exists, so the outer call's flag stays set.
    if (m_printing)
        throw std::runtime_error(PrintingInProgress);
    m_printing = true;
    const auto done = qScopeGuard([this] { m_printing = false; });

    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw std::runtime_error(NoDefaultPrinter);
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid())
        throw std::runtime_error(PrinterNotValid);
    printer.setDocName(title);
    // The page draws its own margins; the whole sheet is its to fill.
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF());

    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error(JobRefused);
    const QRect device = painter.viewport();
    // At 600 dpi, a sheet 4960 device pixels wide becomes 4960 * 96 / 600 = 793.6, rounded to 794
    // units.
    const QSize logical(qRound(device.width() * double(LogicalDpi) / printer.resolution()),
                        qRound(device.height() * double(LogicalDpi) / printer.resolution()));
    painter.setWindow(QRect(QPoint(0, 0), logical));
    painter.setViewport(device);
    drawPage(painter, QRectF(QPointF(0, 0), QSizeF(logical)));
    if (!painter.end())
        throw std::runtime_error(JobRefused);
}
