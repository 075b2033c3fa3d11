#pragma once

#include "printoutcome.h"

#include <QByteArrayList>
#include <QList>
#include <QString>

#include <cups/ipp.h>

#include <optional>

// What the print server says of a printer while a job of ours is in its queue.
struct PrinterProgress
{
    QString name; // the queue's
    ipp_pstate_t state = IPP_PSTATE_IDLE;
    QByteArrayList reasons; // printer-state-reasons
    QString message; // printer-state-message
};

// What the print server says of a job of ours after it took the page.
struct JobProgress
{
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    QByteArrayList reasons; // job-state-reasons
    QString printerMessage; // job-printer-state-message
    PrinterProgress printer; // the queue's printer, or the class
    QList<PrinterProgress> members; // a class's printers, in its order
};

// How a job ended, as the print server's last event of it tells.
struct JobEnding
{
    ipp_jstate_t state = IPP_JSTATE_COMPLETED;
    QByteArrayList reasons; // job-state-reasons
};

// Whether the printer reports trouble that may hold the page: an error, an
// unreachable device. Trouble while the page prints may pass, or end the
// job, so it is judged only once it has lasted.
bool reportsTrouble(const JobProgress &progress);

// How the job stands, or nothing while it is worth watching on. printer names
// the printer in the messages. At the end of the watch (final), a page still
// printing is accepted, a page waiting behind others is held, and a lasting
// trouble is reported. Pages that wait and will print later are held; pages
// that will not print have failed.
std::optional<PrintOutcome> judgeJob(const JobProgress &progress, const QString &printer,
                                     bool final);

// The print server no longer knows the job: it ended as its last event says
// (ending), or, where none says, it was lost. lastSeen is the job as last
// seen, for the printer's message.
PrintOutcome judgeGoneJob(const std::optional<JobEnding> &ending,
                          const std::optional<JobProgress> &lastSeen, const QString &printer);

// The print server stopped answering for this many seconds after it took the
// page, until the watch ended: nothing says the page will print.
PrintOutcome judgeSilentServer(const QString &printer, qint64 seconds);
