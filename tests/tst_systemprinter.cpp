// Qt's own printing, the way the program prints where it has no print
// system's interface of its own (Windows): SystemPrinter against a private
// CUPS scheduler, which Qt reaches through its CUPS support here.

#include "categories.h"
#include "categorypoints.h"
#include "categoryscores.h"
#include "chartgeometry.h"
#include "pixels.h"
#include "printedpage.h"
#include "printmessages.h"
#include "printtestenvironment.h"
#include "privatecupsd.h"
#include "resultspage.h"
#include "systemprinter.h"
#include "testmain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cups/cups.h>

using namespace Qt::StringLiterals;
using namespace PrintedPage;

namespace {

// The tests that add a queue all use this one name; cleanup() takes the queue away again, so the
// next row can make its own.
const QString Queue = u"Results"_s;

// Every score different, some negative, none so near 0 that its bar is flat.
const CategoryScores Scores({12, -8, 20, 25, 7,  -14, 30, 5, 18, -20,
                             9,  6,  15, 10, -7, 22,  11, 8, 27, 16});

// Spins the event loop until the outcome is in. It returns a value, and QVERIFY cannot be used in
// such a function, so failures here end the whole program through qFatal.
PrintOutcome printResults(SystemPrinter &printer)
{
    QFuture<PrintOutcome> outcome
        = printer.print(QString(), [](QPainter &painter, const QRectF &page) {
              drawResultsPage(painter, page, Scores, QDateTime(QDate(2026, 12, 22), QTime(9, 40)));
          });
    // The outcome comes on this thread once the page is judged; here, where
    // no spooler's queue is read, as soon as the watch has looked.
    if (!QTest::qWaitFor([&outcome] { return outcome.isFinished(); }))
        qFatal("SystemPrinter gave no outcome");
    if (printer.isPrinting())
        qFatal("SystemPrinter is still printing after its outcome");
    return outcome.result();
}

} // namespace

// init() and cleanup() run around each data row, so a row starts with no queues and with the
// environment pointing at the private scheduler, which runs for the whole class.
class TestSystemPrinter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void noDefaultPrinter_data();
    void noDefaultPrinter();
    void pageIsPrintedOnTheQueuesPaper_data();
    void pageIsPrintedOnTheQueuesPaper();

private:
    QString addQueue(const QString &name, const QStringList &options = {});

    PrivateCupsd m_cupsd;
    // Refers to m_cupsd, so it has to be declared after it: members are built in this order and
    // destroyed in reverse.
    PrintTestEnvironment m_environment{m_cupsd};
    QTemporaryDir m_nowhere;
    QStringList m_queues;
};

void TestSystemPrinter::initTestCase()
{
    const QString missing = PrivateCupsd::missingRequirement();
    // QSKIP in initTestCase() skips all the test functions, so a machine without the requirements
    // reports a skip, not a failure.
    if (!missing.isEmpty())
        QSKIP(qPrintable(u"Printing is tested against a private CUPS scheduler, but "_s + missing));
    QVERIFY(m_nowhere.isValid());
    REQUIRE_OK(m_environment.enter());
    REQUIRE_OK(m_cupsd.start());
}

void TestSystemPrinter::cleanupTestCase()
{
    m_cupsd.stop();
}

void TestSystemPrinter::init()
{
    m_environment.pointAt(m_cupsd.socketPath());
}

void TestSystemPrinter::cleanup()
{
    // noDefaultPrinter() may have stopped at a failed check while pointing at none.sock, so go
    // back to the real socket before the queues are removed.
    m_environment.pointAt(m_cupsd.socketPath());
    for (const QString &queue : std::as_const(m_queues)) {
        m_cupsd.removeQueue(queue);
        // Rows share the queue's name: a page left in this folder would still be there when the
        // next row looks for its own.
        QDir(m_cupsd.outputFolder(queue)).removeRecursively();
    }
    m_queues.clear();
}

QString TestSystemPrinter::addQueue(const QString &name, const QStringList &options)
{
    // Noted before the scheduler is asked, so that cleanup() also tries to remove a queue whose
    // creation failed halfway.
    m_queues.append(name);
    return m_cupsd.addPdfQueue(name, options);
}

void TestSystemPrinter::noDefaultPrinter_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<QStringList>("queues");
    QTest::newRow("no print server") << false << QStringList();
    QTest::newRow("a print server without queues") << true << QStringList();
    // The queue exists but setServerDefault() is not called for it; it must not be picked just
    // because it is the only one.
    QTest::newRow("a queue, none the default") << true << QStringList{Queue};
}

void TestSystemPrinter::noDefaultPrinter()
{
    QFETCH(bool, server);
    QFETCH(QStringList, queues);
    for (const QString &queue : queues)
        REQUIRE_OK(addQueue(queue));
    if (!server)
        m_environment.pointAt(m_nowhere.filePath(u"none.sock"_s));

    // Made after the queues and the socket are set up, so whatever it looks up is this row's
    // situation.
    SystemPrinter printer;
    const PrintOutcome outcome = printResults(printer);
    QCOMPARE(outcome.message, PrintMessages::noDefaultPrinterMessage());
    QCOMPARE(outcome.status, PrintOutcome::Status::Failed);
    QVERIFY(!printer.isPrinting());

    m_environment.pointAt(m_cupsd.socketPath());
    // The rows without queues skip this loop; in the third, the failed print must have left no
    // job, waiting or done, in the queue.
    for (const QString &queue : queues) {
        QCOMPARE(m_cupsd.activeJobs(queue), 0);
        QCOMPARE(m_cupsd.completedJobs(queue), 0);
    }
}

void TestSystemPrinter::pageIsPrintedOnTheQueuesPaper_data()
{
    QTest::addColumn<QString>("queuePaper");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::newRow("an A4 queue") << u"A4"_s << QPageSize::A4;
    QTest::newRow("a Letter queue") << u"Letter"_s << QPageSize::Letter;
}

void TestSystemPrinter::pageIsPrintedOnTheQueuesPaper()
{
    QFETCH(QString, queuePaper);
    QFETCH(QPageSize::PageSizeId, paper);
    REQUIRE_OK(addQueue(Queue, {u"-o"_s, u"PageSize="_s + queuePaper}));
    REQUIRE_OK(m_cupsd.setServerDefault(Queue));

    SystemPrinter printer;
    const PrintOutcome outcome = printResults(printer);
    QVERIFY2(outcome.message.isEmpty(), qPrintable(outcome.message));
    QCOMPARE(outcome.status, PrintOutcome::Status::Accepted);

    QString error;
    // Accepted says nothing of the page being written yet, so the output is waited for; a null
    // image fails with the reason in error.
    const QImage image = waitForPage(m_cupsd, Queue, 1, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));

    // The whole sheet of the queue's paper, laid out for that sheet.
    const QRectF sheet = sheetInUnits(paper);
    QVERIFY2(qAbs(image.width() - toPixels(sheet).width()) <= EdgeSlack
                 && qAbs(image.height() - toPixels(sheet).height()) <= EdgeSlack,
             qPrintable(u"%1 x %2 px"_s.arg(image.width()).arg(image.height())));
    const ResultsPageLayout layout = layoutResultsPage(sheet, Scores);
    const QRect content
        = toPixels(layout.content).adjusted(-EdgeSlack, -EdgeSlack, EdgeSlack, EdgeSlack);
    QCOMPARE(markedOutside(image, content), 0);

    // Every bar in its category's colour where the chart's geometry puts it.
    const ChartGeometry geometry
        = computeChartGeometry(layout.chart.size(), categoryPoints(Scores));
    // Also guards the loop below, which indexes bars by category number less one.
    QCOMPARE(geometry.bars.size(), CategoryCount);
    for (int k = 1; k <= CategoryCount; ++k) {
        // Bars are in the chart's own coordinates, so the chart's corner is added before onPage():
        // a front at 10, 20 sized 6 x 40 has its centre at 13, 40, and in a chart at 100, 300 that
        // becomes 113, 340.
        const QPointF centre
            = QRectF(geometry.bars[k - 1].front).center() + QPointF(layout.chart.topLeft());
        const QRgb pixel = image.pixel(toPixel(layout.onPage(QRectF(centre, QSizeF())).topLeft()));
        QVERIFY2(isNear(pixel, categoryByNumber(k).color),
                 qPrintable(u"bar %1 is %2"_s.arg(k).arg(QColor(pixel).name())));
    }

    // The ranking, the congratulation and the date where the layout puts them.
    for (const ResultsPageLayout::Row &row : layout.rows) {
        QVERIFY2(inkPixels(image, toPixels(layout.onPage(row.scoreCell))) > 0,
                 qPrintable(u"no score for category %1"_s.arg(row.category)));
        QVERIFY2(inkPixels(image, toPixels(layout.onPage(row.lineCell))) > 0,
                 qPrintable(u"no line for category %1"_s.arg(row.category)));
    }
    QVERIFY(inkPixels(image, toPixels(layout.onPage(layout.congratulation))) > 0);
    QVERIFY(inkPixels(image, toPixels(layout.onPage(layout.date))) > 0);
    const QRect date = toPixels(layout.onPage(layout.date));
    QCOMPARE(inkPixels(image, QRect(0, date.bottom() + EdgeSlack, image.width(), image.height())),
             0);
}

PROFTEST_TEST_MAIN(TestSystemPrinter)

#include "tst_systemprinter.moc"
