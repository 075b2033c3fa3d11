// The watch on a page in Windows' spooler, on its own thread: fed with a
// queue that the test scripts, so that it runs the same on every system.

#include "printmessages.h"
#include "printtimings.h"
#include "spoolerwatch.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;
using namespace SpoolerStatus;
using namespace std::chrono_literals;
using Status = PrintOutcome::Status;
using Queue = SpoolerLook::Queue;

namespace {

const QString Printer = u"«Results»"_s;

SpoolerLook listed(quint32 job, quint32 printer = 0)
{
    return {0ms, Queue::Listed, job, {}, printer};
}

// The queue says each look in turn, and the last one from then on.
SpoolerWatch::Look script(const QList<SpoolerLook> &looks)
{
    auto next = std::make_shared<std::atomic_int>(0);
    return [looks, next] {
        return looks.at(std::min<int>((*next)++, looks.size() - 1));
    };
}

} // namespace

class TestSpoolerWatch : public QObject
{
    Q_OBJECT

private slots:
    void outcomeComesOnceJudged_data();
    void outcomeComesOnceJudged();
    void secondWatchIsRefused();
    void abandonedWatchIsLetGo_data();
    void abandonedWatchIsLetGo();
};

void TestSpoolerWatch::outcomeComesOnceJudged_data()
{
    QTest::addColumn<QList<SpoolerLook>>("looks");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("first");
    // Whether the watch lasts until its bound.
    QTest::addColumn<bool>("bounded");

    QTest::newRow("printed") << QList{listed(0), listed(JobPrinting), listed(JobPrinted)}
                             << Status::Accepted << QString() << false;
    QTest::newRow("lost") << QList{listed(0), SpoolerLook{0ms, Queue::Absent, 0, {}, 0}}
                          << Status::Failed
                          << QString::fromUtf8(PrintMessages::JobLeftQueue).arg(Printer) << false;
    QTest::newRow("printer out of paper")
        << QList{listed(JobPaperOut, PrinterPaperOut)} << Status::Held
        << QString::fromUtf8(PrintMessages::PrinterTrouble).arg(Printer) << false;
    QTest::newRow("waiting until the bound")
        << QList{listed(0)} << Status::Accepted << QString() << true;
}

void TestSpoolerWatch::outcomeComesOnceJudged()
{
    QFETCH(QList<SpoolerLook>, looks);
    QFETCH(Status, status);
    QFETCH(QString, first);
    QFETCH(bool, bounded);

    // The looks are scripted, so times well below the print tests' own hold
    // even on a loaded machine; trouble must outlast its grace well within
    // the bound.
    const JobTimings timings{
        .timeout = 800ms, .followInterval = 25ms, .troubleGrace = 200ms, .printingSettles = 400ms};
    SpoolerWatch watch(timings);
    QElapsedTimer elapsed;
    elapsed.start();
    QFuture<PrintOutcome> outcome = watch.watch(script(looks), Printer);
    QVERIFY(watch.isWatching());

    QThread *deliveredOn = nullptr;
    bool watchingAtOutcome = true;
    outcome.then(this, [&](const PrintOutcome &) {
        deliveredOn = QThread::currentThread();
        watchingAtOutcome = watch.isWatching();
    });
    QTRY_VERIFY_WITH_TIMEOUT(deliveredOn, 5000);
    QCOMPARE(deliveredOn, thread());
    // A press that the outcome answers finds the printer free.
    QVERIFY(!watchingAtOutcome);

    QCOMPARE(outcome.result().status, status);
    QCOMPARE(outcome.result().message.section(u'\n', 0, 0), first);
    QCOMPARE(elapsed.elapsed() >= timings.timeout.count(), bounded);
}

void TestSpoolerWatch::secondWatchIsRefused()
{
    SpoolerWatch watch(QuickPrintTimings);
    const QFuture<PrintOutcome> first = watch.watch(script({listed(JobPrinting)}), Printer);
    const QFuture<PrintOutcome> second = watch.watch(script({listed(JobPrinted)}), Printer);
    QVERIFY(second.isFinished());
    QCOMPARE(second.result().status, Status::Failed);
    QCOMPARE(second.result().message, PrintMessages::printingInProgressMessage());
    QVERIFY(!first.isFinished());
    QTRY_VERIFY_WITH_TIMEOUT(first.isFinished(), 5000);
    QCOMPARE(first.result().status, Status::Accepted);
}

void TestSpoolerWatch::abandonedWatchIsLetGo_data()
{
    QTest::addColumn<bool>("hangs");
    QTest::newRow("between two looks") << false;
    QTest::newRow("in a spooler call that hangs") << true;
}

void TestSpoolerWatch::abandonedWatchIsLetGo()
{
    QFETCH(bool, hangs);
    // Long enough that only letting go ends the watch in time.
    JobTimings timings = quickPrintTimings(60s);
    timings.followInterval = 60s;
    auto release = std::make_shared<QSemaphore>();
    auto looked = std::make_shared<QSemaphore>();
    const SpoolerWatch::Look look = [hangs, release, looked] {
        looked->release();
        if (hangs)
            release->tryAcquire(1, 30000);
        return listed(0);
    };

    auto watch = std::make_unique<SpoolerWatch>(timings);
    const QFuture<PrintOutcome> outcome = watch->watch(look, Printer);
    QVERIFY(looked->tryAcquire(1, 5000));
    QElapsedTimer elapsed;
    elapsed.start();
    watch.reset();
    QVERIFY2(elapsed.elapsed() < 2000, qPrintable(u"%1 ms"_s.arg(elapsed.elapsed())));
    // The spooler answers at last: the thread let go ends with nothing to
    // deliver.
    release->release();
    QTRY_VERIFY(outcome.isFinished());
    QVERIFY(outcome.isCanceled());
}

QTEST_GUILESS_MAIN(TestSpoolerWatch)

#include "tst_spoolerwatch.moc"
