#pragma once

#include "jobtimings.h"
#include "printoutcome.h"
#include "spoolerjob.h"

#include <QFuture>
#include <QObject>

#include <functional>
#include <memory>

class QThreadPool;

// Follows a page that Windows' spooler has taken, on a thread of its own, a
// look at the queue each followInterval, until judgeSpoolerJob() says how it
// goes or the bound is reached; the outcome is delivered on this object's
// thread. A watch still under way when this object goes is abandoned: its
// waits end at once, and a spooler call that hangs (a print server gone from
// the network) is let go rather than waited for, so that closing the program
// takes no more than a second.
class SpoolerWatch : public QObject
{
public:
    // Reads the queue once, on the watch's thread; its at is left to the watch.
    using Look = std::function<SpoolerLook()>;

    explicit SpoolerWatch(const JobTimings &timings, QObject *parent = nullptr);
    ~SpoolerWatch() override;

    bool isWatching() const { return bool(m_job); }

    // printer names the printer in the messages. One watch at a time: a
    // further one ends at once with "Printing in progress".
    QFuture<PrintOutcome> watch(const Look &look, const QString &printer);

private:
    struct Job;

    const JobTimings m_timings;
    // Not a child: a pool whose thread is held up in the spooler is let go.
    QThreadPool *m_pool;
    std::shared_ptr<Job> m_job;
};
