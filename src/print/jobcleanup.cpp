#include "jobcleanup.h"

#include "cupslibrary.h"
#include "cupsrequests.h"

#include <QDeadlineTimer>
#include <QScopeGuard>

#include <algorithm>
#include <chrono>

namespace {

// What the cancelling may take; shorter once the program is closing, which
// must never wait long.
constexpr std::chrono::milliseconds CleanUpLimit{2000};
constexpr std::chrono::milliseconds CleanUpLimitWhenClosing{300};
// A job of ours that waits for its document was made no earlier than this
// before the job started, by the server's clock.
constexpr qint64 ClockSlackSeconds = 2;

int beforeDeadline(http_t *, void *deadline)
{
    return !static_cast<const QDeadlineTimer *>(deadline)->hasExpired();
}

} // namespace

void cancelAbandonedJob(const CupsLibrary &cups, cups_dest_t *dest, int jobId, qint64 startedAt,
                        bool programClosing)
{
    const std::chrono::milliseconds limit = programClosing ? CleanUpLimitWhenClosing : CleanUpLimit;
    QDeadlineTimer deadline(limit, Qt::PreciseTimer);
    ConnectFailure failure;
    const HttpPtr http = connectToScheduler(
        cups, limit, [] { return false; }, &beforeDeadline, &deadline, &failure);
    if (!http)
        return;
    if (jobId > 0) {
        cups.cupsCancelDestJob(http.get(), dest, jobId);
        return;
    }
    cups_job_t *jobs = nullptr;
    const int count = cups.cupsGetJobs2(http.get(), &jobs, dest->name, 1, CUPS_WHICHJOBS_ACTIVE);
    const auto free = qScopeGuard([&] { cups.cupsFreeJobs(std::max(count, 0), jobs); });
    for (int i = 0; i < count; ++i) {
        const cups_job_t &job = jobs[i];
        // No document yet, and made since this job started: the one whose
        // number we never heard.
        if (job.size == 0 && qint64(job.creation_time) >= startedAt - ClockSlackSeconds
            && (job.state == IPP_JSTATE_PENDING || job.state == IPP_JSTATE_HELD))
            cups.cupsCancelDestJob(http.get(), dest, job.id);
    }
}
