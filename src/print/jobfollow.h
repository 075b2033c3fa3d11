#pragma once

#include "jobprogress.h"
#include "jobtimings.h"
#include "printoutcome.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <cups/cups.h>

#include <atomic>
#include <optional>

struct CupsLibrary;
class JobEvents;

// The watch on a job whose page the print server has taken, until the server
// says how it goes: printed, printing for a while without trouble, lost, or
// waiting for something (other pages, a stopped queue, a held job, a printer
// in trouble). Only what the server says of the job counts: a job that it no
// longer knows, or a server that stops answering until the deadline, is a
// lost page, never a printed one. It ends at once when the job is abandoned.
class JobFollow
{
public:
    // printer names the printer in the messages.
    JobFollow(const CupsLibrary &cups, http_t *http, const QByteArray &printerUri,
              const QString &printer, const JobTimings &timings, const std::atomic_bool &abandoned,
              const QDeadlineTimer &deadline);

    // What the user is to be told of the job; events tell how a job ended
    // that the server has forgotten.
    PrintOutcome run(int jobId, const JobEvents &events) const;

private:
    enum class Look {
        Seen, // the server told how the job stands
        Gone, // the server does not know the job
        Silent, // no answer
    };

    bool keepWaiting() const { return !m_abandoned && !m_deadline.hasExpired(); }
    Look lookAt(int jobId, JobProgress *progress) const;
    std::optional<PrinterProgress> printerAt(const QByteArray &uri) const;
    ipp_t *request(ipp_op_t operation, const QByteArray &printerUri, int jobId,
                   std::initializer_list<const char *> attributes) const;
    void pause() const;

    const CupsLibrary &m_cups;
    http_t *const m_http;
    const QByteArray m_printerUri;
    const QString m_printer;
    const JobTimings m_timings;
    const std::atomic_bool &m_abandoned;
    const QDeadlineTimer &m_deadline;
};
