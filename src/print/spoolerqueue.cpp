#include "spoolerqueue.h"

#include <windows.h>

#include <optional>
#include <vector>

using namespace SpoolerStatus;

// The judging has the bits of its own; they must be the spooler's.
static_assert(JobPaused == JOB_STATUS_PAUSED && JobError == JOB_STATUS_ERROR
              && JobDeleting == JOB_STATUS_DELETING && JobSpooling == JOB_STATUS_SPOOLING
              && JobPrinting == JOB_STATUS_PRINTING && JobOffline == JOB_STATUS_OFFLINE
              && JobPaperOut == JOB_STATUS_PAPEROUT && JobPrinted == JOB_STATUS_PRINTED
              && JobDeleted == JOB_STATUS_DELETED && JobBlockedDevq == JOB_STATUS_BLOCKED_DEVQ
              && JobUserIntervention == JOB_STATUS_USER_INTERVENTION
              && JobRestart == JOB_STATUS_RESTART && JobComplete == JOB_STATUS_COMPLETE);
static_assert(PrinterPaused == PRINTER_STATUS_PAUSED && PrinterError == PRINTER_STATUS_ERROR
              && PrinterPaperJam == PRINTER_STATUS_PAPER_JAM
              && PrinterPaperOut == PRINTER_STATUS_PAPER_OUT
              && PrinterPaperProblem == PRINTER_STATUS_PAPER_PROBLEM
              && PrinterOffline == PRINTER_STATUS_OFFLINE
              && PrinterNotAvailable == PRINTER_STATUS_NOT_AVAILABLE
              && PrinterNoToner == PRINTER_STATUS_NO_TONER
              && PrinterUserIntervention == PRINTER_STATUS_USER_INTERVENTION
              && PrinterOutOfMemory == PRINTER_STATUS_OUT_OF_MEMORY
              && PrinterDoorOpen == PRINTER_STATUS_DOOR_OPEN
              && PrinterServerUnknown == PRINTER_STATUS_SERVER_UNKNOWN);
// MinGW's winspool.h has no PRINTER_STATUS_SERVER_OFFLINE; Microsoft's has
// it as 0x02000000.

namespace {

// A queue may grow between the call that sizes the answer and the one that
// takes it.
constexpr int SizingTries = 3;

// Calls ask(buffer, size, &needed) until the answer fits; nothing when the
// spooler does not answer.
template<typename Ask> std::optional<std::vector<BYTE>> answer(Ask ask)
{
    std::vector<BYTE> buffer;
    for (int tries = 0; tries < SizingTries; ++tries) {
        DWORD needed = 0;
        if (ask(buffer.empty() ? nullptr : buffer.data(), DWORD(buffer.size()), &needed))
            return buffer;
        // Wine's EnumJobs fails without a word, and asks for nothing.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= buffer.size())
            return std::nullopt;
        buffer.resize(needed);
    }
    return std::nullopt;
}

QString text(const wchar_t *text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

SpoolerLook listed(const JOB_INFO_2W &job)
{
    SpoolerLook look;
    look.queue = SpoolerLook::Queue::Listed;
    look.jobStatus = job.Status;
    look.jobMessage = text(job.pStatus);
    return look;
}

} // namespace

SpoolerQueue::SpoolerQueue(const QString &printer, const QString &document)
    : m_printerName(printer)
    , m_document(document)
{
}

SpoolerQueue::~SpoolerQueue()
{
    if (m_printer)
        ClosePrinter(m_printer);
}

bool SpoolerQueue::open()
{
    if (!m_opened) {
        m_opened = true;
        std::wstring name = m_printerName.toStdWString();
        HANDLE printer = nullptr;
        if (OpenPrinterW(name.data(), &printer, nullptr))
            m_printer = printer;
    }
    return m_printer;
}

SpoolerLook SpoolerQueue::look()
{
    if (!open())
        return {};
    HANDLE printer = m_printer;

    std::optional<SpoolerLook> seen;
    // Known by its id, the job is asked for alone; a job of another name
    // under its id is not ours.
    if (m_jobId) {
        const auto job = answer([&](BYTE *buffer, DWORD size, DWORD *needed) {
            SetLastError(0);
            return GetJobW(printer, m_jobId, 2, buffer, size, needed);
        });
        const auto *info = job ? reinterpret_cast<const JOB_INFO_2W *>(job->data()) : nullptr;
        if (info && text(info->pDocument) == m_document)
            seen = listed(*info);
    }
    if (!seen) {
        // A job that GetJob does not find is gone only where the queue,
        // listed, says so.
        DWORD count = 0;
        const auto jobs = answer([&](BYTE *buffer, DWORD size, DWORD *needed) {
            SetLastError(0);
            return EnumJobsW(printer, 0, 0xFFFFFFFF, 2, buffer, size, needed, &count);
        });
        if (!jobs)
            return {};
        const auto *infos = reinterpret_cast<const JOB_INFO_2W *>(jobs->data());
        seen = SpoolerLook{};
        seen->queue = SpoolerLook::Queue::Absent;
        for (DWORD i = 0; i < count; ++i) {
            // The newest, should two of ours have the same name.
            if (text(infos[i].pDocument) == m_document && infos[i].JobId >= m_jobId) {
                m_jobId = infos[i].JobId;
                seen = listed(infos[i]);
            }
        }
    }

    const auto info = answer([&](BYTE *buffer, DWORD size, DWORD *needed) {
        SetLastError(0);
        return GetPrinterW(printer, 2, buffer, size, needed);
    });
    if (info)
        seen->printerStatus = reinterpret_cast<const PRINTER_INFO_2W *>(info->data())->Status;
    return *seen;
}
