#pragma once

#include <QImage>
#include <QPageSize>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>

class PrivateCupsd;

// A page as a queue of the private scheduler printed it, read back as an
// image, and where a part of the page, given in the layouts' units of
// 1/96 inch, falls on it.
namespace PrintedPage {

// Rasterised at this resolution: coarse enough to be quick, fine enough
// for every bar and line of text.
inline constexpr int RasterDpi = 50;
// Rasterising blurs an edge by about a pixel.
inline constexpr int EdgeSlack = 2;

// The whole sheet of this paper in units of 1/96 inch.
QRectF sheetInUnits(QPageSize::PageSizeId paper);
QRect toPixels(const QRectF &units);
QPoint toPixel(const QPointF &units);

// Waits until the queue has finished expectedJobs jobs, all completed, and
// returns the only page of the newest one's output; a null image, with the
// reason in *error, when that does not come.
QImage waitForPage(const PrivateCupsd &cupsd, const QString &queue, int expectedJobs,
                   QString *error);

// Lighter than this on every channel: bare paper.
bool isPaper(QRgb pixel);
// The pixels that are not paper outside area.
int markedOutside(const QImage &image, const QRect &area);

} // namespace PrintedPage
