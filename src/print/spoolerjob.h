#pragma once

#include "jobtimings.h"
#include "printoutcome.h"

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// The status bits of Windows' spooler, as winspool.h has them (JOB_INFO_2's
// Status, PRINTER_INFO_2's Status), so that the judging below is the same on
// every system and is tested everywhere.
namespace SpoolerStatus {
inline constexpr quint32 JobPaused = 0x1;
inline constexpr quint32 JobError = 0x2;
inline constexpr quint32 JobDeleting = 0x4;
inline constexpr quint32 JobSpooling = 0x8;
inline constexpr quint32 JobPrinting = 0x10;
inline constexpr quint32 JobOffline = 0x20;
inline constexpr quint32 JobPaperOut = 0x40;
inline constexpr quint32 JobPrinted = 0x80;
inline constexpr quint32 JobDeleted = 0x100;
inline constexpr quint32 JobBlockedDevq = 0x200;
inline constexpr quint32 JobUserIntervention = 0x400;
inline constexpr quint32 JobRestart = 0x800;
inline constexpr quint32 JobComplete = 0x1000;

inline constexpr quint32 PrinterPaused = 0x1;
inline constexpr quint32 PrinterError = 0x2;
inline constexpr quint32 PrinterPaperJam = 0x8;
inline constexpr quint32 PrinterPaperOut = 0x10;
inline constexpr quint32 PrinterPaperProblem = 0x40;
inline constexpr quint32 PrinterOffline = 0x80;
inline constexpr quint32 PrinterNotAvailable = 0x1000;
inline constexpr quint32 PrinterNoToner = 0x40000;
inline constexpr quint32 PrinterUserIntervention = 0x100000;
inline constexpr quint32 PrinterOutOfMemory = 0x200000;
inline constexpr quint32 PrinterDoorOpen = 0x400000;
inline constexpr quint32 PrinterServerUnknown = 0x800000;
inline constexpr quint32 PrinterServerOffline = 0x2000000;
} // namespace SpoolerStatus

// One look at the printer's queue after the page was spooled (EndDoc).
struct SpoolerLook
{
    enum class Queue {
        Silent, // the spooler did not list its jobs: Wine's never does
        Absent, // it listed them, ours not among them
        Listed, // ours is there, as below
    };

    std::chrono::milliseconds at{0}; // since the page was spooled
    Queue queue = Queue::Silent;
    quint32 jobStatus = 0; // JOB_INFO_2 Status
    QString jobMessage; // JOB_INFO_2 pStatus: the driver's or the port's words
    quint32 printerStatus = 0; // PRINTER_INFO_2 Status
};

// How the page stands after the looks so far, or nothing while it is worth
// looking on; printer names the printer in the messages. The rules, where
// Windows differs from CUPS:
// - A spooler that says nothing at the first look tells nothing: the page is
//   as Qt left it, taken. So is a page not in the queue at the first look: it
//   went through the spooler at once, as with "print directly to the
//   printer", where EndDoc returns once the printer has it.
// - Windows removes a printed job from its queue (unless it keeps printed
//   documents), so a job that goes is judged by what was last seen of it:
//   printed or printing, it printed; being deleted, it was cancelled; in
//   error, it was aborted; only waiting, it is not known to have printed,
//   and the user is asked to look (JobLeftQueue): it counts as unprinted.
// - A paused job or printer holds the page at once; trouble (an error, no
//   paper, offline, a printer that wants a hand) once it has lasted
//   troubleGrace; a page printing without trouble for printingSettles is on
//   its way; at the deadline, a page still waiting or printing is taken, and
//   trouble is reported whatever its length.
std::optional<PrintOutcome> judgeSpoolerJob(const QList<SpoolerLook> &looks, const QString &printer,
                                            const JobTimings &timings, bool deadlineReached);
