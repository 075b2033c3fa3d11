/*
 * Runs a print job as a chain that changes threads at each link: open() on the pool, render() on
 * this object's thread, submit() on the pool, then finish() back here. Each link is started by the
 * end of the one before, and the lambdas share ownership of the job.
 */
#include "cupsprinter.h"

#include "cupsjob.h"
#include "printmessages.h"

#include <QFutureWatcher>
#include <QtConcurrentRun>

using namespace PrintMessages;

CupsPrinter::CupsPrinter(QObject *parent)
    : CupsPrinter(JobTimings(), parent)
{
}

CupsPrinter::CupsPrinter(const JobTimings &timings, QObject *parent)
    : QObject(parent)
    , m_timings(timings)
{
    // One job at a time, and its steps in order.
    m_pool.setMaxThreadCount(1);
}

CupsPrinter::~CupsPrinter()
{
    // Must come before the wait below, which would otherwise last as long as the job's own waits.
    if (m_job)
        m_job->abandon();
    m_pool.waitForDone();
}

QFuture<PrintOutcome> CupsPrinter::print(const QString &title, const PageDrawer &drawPage)
{
    if (m_printing)
        return QtFuture::makeReadyFuture(PrintOutcome::failed(printingInProgressMessage()));
    m_printing = true;
    auto job = std::make_shared<CupsJob>(title, m_timings);
    m_job = job;
    const QFuture<PrintOutcome> outcome = job->start();
    inBackground([job] { job->open(); },
                 [this, job, drawPage] {
                     job->render(drawPage);
                     inBackground([job] { job->submit(); },
                                  [this, job] {
                                      // Cleared before finish(), so that a print() made in answer
                                      // to the outcome is not turned away as still in progress.
                                      m_printing = false;
                                      m_job.reset();
                                      job->finish();
                                  });
                 });
    return outcome;
}

void CupsPrinter::inBackground(const std::function<void()> &work, const std::function<void()> &then)
{
    // A watcher rather than QFuture::then(): its connection goes with this
    // object, so that nothing comes back to a printer that is gone.
    auto *watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, then] {
        watcher->deleteLater();
        then();
    });
    watcher->setFuture(QtConcurrent::run(&m_pool, work));
}
