#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QRectF>

#include <functional>
#include <optional>

class QPageSize;
class QPainter;
class QString;

// Draws a page in logical units of 1/96 inch, the units of the screen
// layouts; page is the whole sheet.
using PageDrawer = std::function<void(QPainter &painter, const QRectF &page)>;

// The page draws its own margins: the whole sheet is its to fill.
QPageLayout fullSheetLayout(const QPageSize &pageSize);

// Maps the painter's device, of the given resolution, onto logical units and
// returns the sheet in them.
QRectF setUpLogicalPage(QPainter &painter, int deviceResolution);

// The page as the PDF document that goes to the print system, or nothing when
// it cannot be drawn.
std::optional<QByteArray> renderPdf(const QString &title, const QPageSize &pageSize,
                                    const PageDrawer &drawPage);
