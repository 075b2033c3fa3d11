/*
 * Turns the newest PDF that a private scheduler's queue wrote into an RGB image, and maps layout
 * units onto that image's pixels, so that a test can look for marks where the layout puts them.
 * waitForPage() goes from job states to the PDF to pdftoppm's PNG and stops at the first check
 * that fails. The conversions and the rasterising share RasterDpi, which keeps coordinates and
 * pixels in step.
 */
#include "printedpage.h"

#include "pixels.h"
#include "privatecupsd.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int JobTimeoutMs = 20000;
constexpr int RasteriseTimeoutMs = 20000;
constexpr double UnitsPerInch = 96;
constexpr double PointsPerInch = 72;
constexpr int PaperLevel = 230;

} // namespace

namespace PrintedPage {

QRectF sheetInUnits(QPageSize::PageSizeId paper)
{
    // Letter is 612 x 792 points, which gives 816 x 1056 units.
    return QRectF(QPointF(0, 0),
                  QPageSize(paper).sizePoints().toSizeF() * (UnitsPerInch / PointsPerInch));
}

QRect toPixels(const QRectF &units)
{
    constexpr double scale = RasterDpi / UnitsPerInch;
    // Rounds outwards, so partly covered pixels belong to the part: units 10 to 20 are 5.2 to 10.4
    // pixels and give columns 5 to 10.
    return QRectF(units.topLeft() * scale, units.size() * scale).toAlignedRect();
}

QPoint toPixel(const QPointF &units)
{
    return (units * (RasterDpi / UnitsPerInch)).toPoint();
}

QImage waitForPage(const PrivateCupsd &cupsd, const QString &queue, int expectedJobs,
                   QString *error)
{
    // The output exists before it is complete; the finished job says it is.
    if (!QTest::qWaitFor([&] { return cupsd.activeJobs(queue) == 0; }, JobTimeoutMs)) {
        *error = u"the job did not finish:\n"_s + cupsd.logTail();
        return {};
    }
    // Cancelled and aborted jobs stop being active too, so only this count shows that every job
    // printed.
    if (cupsd.completedJobs(queue) != expectedJobs) {
        *error = u"the job did not complete:\n"_s + cupsd.logTail();
        return {};
    }
    const QStringList pdfs = cupsd.pdfFiles(queue);
    if (pdfs.size() != expectedJobs) {
        *error = u"expected %1 PDF, found: %2\n"_s.arg(expectedJobs).arg(pdfs.join(u", "_s))
            + cupsd.logTail();
        return {};
    }

    const QString prefix = pdfs.last() + u"-raster"_s;
    QProcess pdftoppm;
    pdftoppm.start(QStandardPaths::findExecutable(u"pdftoppm"_s),
                   {u"-q"_s, u"-r"_s, QString::number(RasterDpi), u"-png"_s, pdfs.last(), prefix});
    if (!pdftoppm.waitForFinished(RasteriseTimeoutMs) || pdftoppm.exitCode() != 0) {
        *error = u"pdftoppm failed"_s;
        return {};
    }
    const QDir folder = QFileInfo(prefix).dir();
    // pdftoppm adds a page number to the prefix, so the number of matches is the number of pages.
    const QStringList pages
        = folder.entryList({QFileInfo(prefix).fileName() + u"-*.png"_s}, QDir::Files);
    if (pages.size() != 1) {
        *error = u"expected one page, got %1"_s.arg(pages.size());
        return {};
    }
    return QImage(folder.filePath(pages.first())).convertToFormat(QImage::Format_RGB32);
}

bool isPaper(QRgb pixel)
{
    return qRed(pixel) > PaperLevel && qGreen(pixel) > PaperLevel && qBlue(pixel) > PaperLevel;
}

int markedOutside(const QImage &image, const QRect &area)
{
    const auto marked = [](QRgb pixel) {
        return !isPaper(pixel);
    };
    return countPixels(image, image.rect(), marked) - countPixels(image, area, marked);
}

} // namespace PrintedPage
