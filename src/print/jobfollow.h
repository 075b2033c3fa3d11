#pragma once

#include "jobtimings.h"
#include "printoutcome.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <cups/cups.h>

#include <atomic>
#include <optional>

struct CupsLibrary;
struct JobProgress;

// The watch on a job whose page the print server has taken, until the server
// says how it goes: printed, printing for a while without trouble, lost, or
// waiting for something (a stopped queue, a held job, a printer in trouble).
// It ends at the deadline, or at once when the job is abandoned.
class JobFollow
{
public:
    // printer names the printer in the messages.
    JobFollow(const CupsLibrary &cups, http_t *http, const QByteArray &printerUri,
              const QString &printer, const JobTimings &timings, const std::atomic_bool &abandoned,
              const QDeadlineTimer &deadline);

    // What the user is to be told of the job: nothing where the page prints
    // or will, or where the server stopped answering (it has the page all
    // the same).
    std::optional<PrintOutcome> run(int jobId) const;

private:
    bool keepWaiting() const { return !m_abandoned && !m_deadline.hasExpired(); }
    std::optional<JobProgress> progressOf(int jobId) const;

    const CupsLibrary &m_cups;
    http_t *const m_http;
    const QByteArray m_printerUri;
    const QString m_printer;
    const JobTimings m_timings;
    const std::atomic_bool &m_abandoned;
    const QDeadlineTimer &m_deadline;
};
