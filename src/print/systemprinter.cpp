#include "systemprinter.h"

#include "outsidetext.h"
#include "printmessages.h"
#include "spoolerwatch.h"
#if defined(Q_OS_WIN)
#include "spoolerqueue.h"
#endif

#include <QDateTime>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <memory>

using namespace PrintMessages;
using namespace Qt::StringLiterals;

namespace {

// As the printer's queue window shows the page, where the caller names none.
constexpr char DocumentName[] = "Результаты тестирования";

// The queue is searched for the page by this name: the time says which
// press it was, the mark tells it from another computer's of the same second.
QString documentName(const QString &title)
{
    const QString name = title.isEmpty() ? QString::fromUtf8(DocumentName) : title;
    const QString time = QDateTime::currentDateTime().toString(u"dd.MM.yyyy HH:mm:ss"_s);
    const QString mark
        = u"%1"_s.arg(QRandomGenerator::global()->bounded(0x10000), 4, 16, QChar(u'0'));
    return u"%1, %2 (%3)"_s.arg(name, time, mark);
}

SpoolerWatch::Look queueLook(const QString &printer, const QString &document)
{
#if defined(Q_OS_WIN)
    auto queue = std::make_shared<SpoolerQueue>(printer, document);
    return [queue] {
        return queue->look();
    };
#else
    // Elsewhere Qt prints through CUPS, whose queue only CupsPrinter reads:
    // the page is as Qt left it.
    Q_UNUSED(printer);
    Q_UNUSED(document);
    return [] {
        return SpoolerLook();
    };
#endif
}

} // namespace

SystemPrinter::SystemPrinter(QObject *parent)
    : SystemPrinter(JobTimings(), parent)
{
}

SystemPrinter::SystemPrinter(const JobTimings &timings, QObject *parent)
    : QObject(parent)
    , m_timings(timings)
    , m_watch(new SpoolerWatch(timings, this))
{
}

bool SystemPrinter::isPrinting() const
{
    return m_drawing || m_watch->isWatching();
}

QFuture<PrintOutcome> SystemPrinter::print(const QString &title, const PageDrawer &drawPage)
{
    if (isPrinting())
        return QtFuture::makeReadyFuture(PrintOutcome::failed(printingInProgressMessage()));
    const QString document = documentName(title);
    QString printerName;
    if (std::optional<PrintOutcome> failure = spool(document, drawPage, printerName))
        return QtFuture::makeReadyFuture(std::move(*failure));
    const QString printer = QString::fromUtf8(PrinterByQueue).arg(outsideText(printerName));
    return m_watch->watch(queueLook(printerName, document), printer)
        .then([printer](PrintOutcome outcome) {
            if (outcome.status == PrintOutcome::Status::Accepted)
                outcome.printer = printer;
            return outcome;
        });
}

std::optional<PrintOutcome> SystemPrinter::spool(const QString &document,
                                                 const PageDrawer &drawPage, QString &printerName)
{
    // The drawing may run a nested event loop and so bring a second press.
    m_drawing = true;
    const auto done = qScopeGuard([this] { m_drawing = false; });

    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return PrintOutcome::failed(noDefaultPrinterMessage());
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid())
        return PrintOutcome::failed(printerNotValidMessage(outsideText(info.printerName())));
    printer.setDocName(document);
    printer.setFullPage(true);
    // Qt starts from the locale's paper and keeps it wherever the printer takes
    // it too, A4 on a Letter printer: the page is for the printer's own paper.
    const QPageSize paper = info.defaultPageSize().isValid() ? info.defaultPageSize()
                                                             : printer.pageLayout().pageSize();
    printer.setPageLayout(fullSheetLayout(paper));

    const auto refused = [&info] {
        const QString name = QString::fromUtf8(PrinterByQueue).arg(outsideText(info.printerName()));
        return PrintOutcome::refused(withLines(QString::fromUtf8(JobRefused).arg(name), {},
                                               QString::fromUtf8(JobRefusedNext)));
    };
    QPainter painter;
    if (!painter.begin(&printer))
        return refused();
    drawPage(painter, setUpLogicalPage(painter, printer.resolution()));
    if (!painter.end())
        return refused();
    printerName = printer.printerName();
    return std::nullopt;
}
