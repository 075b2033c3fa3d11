#include "systemprinter.h"

#include "outsidetext.h"
#include "printmessages.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>

using namespace PrintMessages;

SystemPrinter::SystemPrinter(QObject *parent)
    : SystemPrinter(JobTimings(), parent)
{
}

SystemPrinter::SystemPrinter(const JobTimings &timings, QObject *parent)
    : QObject(parent)
    , m_timings(timings)
{
}

QFuture<PrintOutcome> SystemPrinter::print(const QString &title, const PageDrawer &drawPage)
{
    return QtFuture::makeReadyFuture(printNow(title, drawPage));
}

PrintOutcome SystemPrinter::printNow(const QString &title, const PageDrawer &drawPage)
{
    // The drawing may run a nested event loop and so bring a second press.
    if (m_printing)
        return PrintOutcome::failed(printingInProgressMessage());
    m_printing = true;
    const auto done = qScopeGuard([this] { m_printing = false; });

    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return PrintOutcome::failed(noDefaultPrinterMessage());
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid())
        return PrintOutcome::failed(printerNotValidMessage(outsideText(info.printerName())));
    printer.setDocName(title);
    printer.setFullPage(true);
    // Qt starts from the locale's paper and keeps it wherever the printer takes
    // it too, A4 on a Letter printer: the page is for the printer's own paper.
    const QPageSize paper = info.defaultPageSize().isValid() ? info.defaultPageSize()
                                                             : printer.pageLayout().pageSize();
    printer.setPageLayout(fullSheetLayout(paper));

    QPainter painter;
    if (!painter.begin(&printer))
        return PrintOutcome::refused(QString::fromUtf8(JobRefused));
    drawPage(painter, setUpLogicalPage(painter, printer.resolution()));
    if (!painter.end())
        return PrintOutcome::refused(QString::fromUtf8(JobRefused));
    return PrintOutcome::accepted();
}
