#include "spoolerwatch.h"

#include "printmessages.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QPromise>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrentRun>

#include <algorithm>
#include <atomic>

using namespace std::chrono_literals;

namespace {

// How often the waits between looks heed an abandoned watch.
constexpr std::chrono::milliseconds WaitSlice = 50ms;
// How long the end of the program waits for a watch held up in the spooler.
constexpr std::chrono::milliseconds LetGoAfter = 1000ms;

} // namespace

struct SpoolerWatch::Job
{
    Look look;
    QString printer;
    JobTimings timings;
    std::atomic_bool abandoned = false;
    PrintOutcome outcome;
    QPromise<PrintOutcome> promise;

    void follow();
};

void SpoolerWatch::Job::follow()
{
    const QDeadlineTimer deadline(timings.timeout, Qt::PreciseTimer);
    QElapsedTimer since;
    since.start();
    QList<SpoolerLook> looks;
    for (;;) {
        SpoolerLook seen = look();
        seen.at = std::chrono::milliseconds(since.elapsed());
        looks.append(std::move(seen));
        if (abandoned)
            break;
        if (std::optional<PrintOutcome> judged
            = judgeSpoolerJob(looks, printer, timings, deadline.hasExpired())) {
            outcome = std::move(*judged);
            break;
        }
        const QDeadlineTimer next(timings.followInterval, Qt::PreciseTimer);
        while (!abandoned && !next.hasExpired())
            QThread::msleep(std::min<qint64>(next.remainingTime(), WaitSlice.count()));
    }
    // The queue's handle is closed here, not on whichever thread drops the job.
    look = nullptr;
}

SpoolerWatch::SpoolerWatch(const JobTimings &timings, QObject *parent)
    : QObject(parent)
    , m_timings(timings)
    , m_pool(new QThreadPool)
{
    m_pool->setMaxThreadCount(1);
}

SpoolerWatch::~SpoolerWatch()
{
    if (m_job)
        m_job->abandoned = true;
    // Held up in a spooler call, the thread ends on its own once the call
    // returns, with nothing of this object's left to touch; its pool goes
    // with the process.
    if (m_pool->waitForDone(int(LetGoAfter.count())))
        delete m_pool;
}

QFuture<PrintOutcome> SpoolerWatch::watch(const Look &look, const QString &printer)
{
    if (m_job)
        return QtFuture::makeReadyFuture(
            PrintOutcome::failed(PrintMessages::printingInProgressMessage()));
    auto job = std::make_shared<Job>();
    job->look = look;
    job->printer = printer;
    job->timings = m_timings;
    job->promise.start();
    m_job = job;
    const QFuture<PrintOutcome> outcome = job->promise.future();

    // A watcher rather than QFuture::then(): its connection goes with this
    // object, so that nothing comes back to a watch that is gone.
    auto *watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, job] {
        watcher->deleteLater();
        m_job.reset();
        job->promise.addResult(job->outcome);
        job->promise.finish();
    });
    watcher->setFuture(QtConcurrent::run(m_pool, [job] { job->follow(); }));
    return outcome;
}
