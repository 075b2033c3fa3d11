// Prints a one-line page on the default printer as the program's page goes
// (GDI: StartDoc, EndDoc) and writes what the spooler then says of it: the
// printer's status, the job in the queue (EnumJobs and GetJob, level 2), and
// the change notifications of its status, for as long as it is asked to look.
// What Wine's spooler says is not what Windows' does; this shows either.
//   spooler-probe [SECONDS]
// One line an observation, in UTF-8, with the milliseconds since EndDoc.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The length asked for with -1 counts the terminating null, so the string gets one less: for L"ab"
// the call returns 3 and the result holds 2 characters. A null pointer becomes "(null)", since
// text fields of a job may be unset.
std::string utf8(const wchar_t *text)
{
    if (!text)
        return "(null)";
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(length > 0 ? length - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), length, nullptr, nullptr);
    return result;
}

// The zero point for say. It is set at the start and again after EndDoc, so lines printed before
// that count from the start.
DWORD since = 0;

void say(const char *what, const std::string &text)
{
    // The unsigned difference stays right when the tick count wraps round to 0. The flush lets a
    // reader on a pipe see each line at once.
    std::printf("%6lu ms  %s: %s\n", GetTickCount() - since, what, text.c_str());
    std::fflush(stdout);
}

std::string jobLine(const JOB_INFO_2W &job)
{
    char line[200];
    std::snprintf(line, sizeof line, "id %lu status 0x%lx pages %lu/%lu document ", job.JobId,
                  job.Status, job.PagesPrinted, job.TotalPages);
    // The names are added outside the fixed buffer, so a long title is not cut off.
    return line + utf8(job.pDocument) + " pStatus " + utf8(job.pStatus);
}

void listJobs(HANDLE printer)
{
    DWORD needed = 0;
    DWORD count = 0;
    // A stub may fail without saying why.
    SetLastError(0);
    // The first call has no room for data and only reports the bytes needed. An empty queue may
    // need 0; the vector then still holds one byte, and the second call can succeed with a count
    // of 0.
    EnumJobsW(printer, 0, 100, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed ? needed : 1);
    if (!EnumJobsW(printer, 0, 100, 2, buffer.data(), needed, &needed, &count)) {
        say("EnumJobs", "failed, error " + std::to_string(GetLastError()));
        return;
    }
    if (count == 0)
        say("EnumJobs", "no job");
    // The strings these structures point to lie in the same buffer, so it has to outlive their
    // use.
    const auto *jobs = reinterpret_cast<const JOB_INFO_2W *>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        say("EnumJobs", jobLine(jobs[i]));
}

void showJob(HANDLE printer, DWORD id)
{
    DWORD needed = 0;
    SetLastError(0);
    GetJobW(printer, id, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed ? needed : 1);
    // A job that has left the queue makes this fail. That is printed as an observation too, and
    // the watch goes on.
    if (!GetJobW(printer, id, 2, buffer.data(), needed, &needed)) {
        say("GetJob", "failed, error " + std::to_string(GetLastError()));
        return;
    }
    say("GetJob", jobLine(*reinterpret_cast<const JOB_INFO_2W *>(buffer.data())));
}

void showPrinter(HANDLE printer)
{
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed ? needed : 1);
    if (!GetPrinterW(printer, 2, buffer.data(), needed, &needed)) {
        say("GetPrinter", "failed, error " + std::to_string(GetLastError()));
        return;
    }
    const auto *info = reinterpret_cast<const PRINTER_INFO_2W *>(buffer.data());
    char line[200];
    std::snprintf(line, sizeof line, "status 0x%lx attributes 0x%lx jobs %lu port ", info->Status,
                  info->Attributes, info->cJobs);
    say("GetPrinter", line + utf8(info->pPortName) + " driver " + utf8(info->pDriverName));
}

void showChanges(HANDLE change)
{
    DWORD what = 0;
    PRINTER_NOTIFY_INFO *info = nullptr;
    // Besides fetching the change, this call resets the handle, which could not signal the next
    // change otherwise.
    if (!FindNextPrinterChangeNotification(change, &what, nullptr,
                                           reinterpret_cast<void **>(&info))) {
        say("FindNextPrinterChangeNotification", "failed, error " + std::to_string(GetLastError()));
        return;
    }
    char line[100];
    std::snprintf(line, sizeof line, "change 0x%lx", what);
    std::string text = line;
    if (info) {
        for (DWORD i = 0; i < info->Count; ++i) {
            const PRINTER_NOTIFY_INFO_DATA &data = info->aData[i];
            std::snprintf(line, sizeof line, "; job %lu field %u ", data.Id, data.Field);
            text += line;
            // The status comes as a number in adwData; the other two fields asked for in wmain are
            // strings.
            if (data.Field == JOB_NOTIFY_FIELD_STATUS)
                text += std::to_string(data.NotifyData.adwData[0]);
            else
                text += utf8(static_cast<const wchar_t *>(data.NotifyData.Data.pBuf));
        }
        // The spooler allocated this block, so it goes back through the spooler's own function,
        // once its strings are copied.
        FreePrinterNotifyInfo(info);
    } else {
        text += "; no data";
    }
    say("notification", text);
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    // An argument that is not a number gives 0, and the loop at the end then does not run.
    const DWORD seconds = argc > 1 ? DWORD(std::wcstoul(argv[1], nullptr, 10)) : 5;
    DWORD length = 0;
    GetDefaultPrinterW(nullptr, &length);
    std::wstring name(length, L'\0');
    if (!length || !GetDefaultPrinterW(name.data(), &length)) {
        std::printf("no default printer\n");
        return 1;
    }
    // The length counts the terminating null, which must not stay inside the string: a name of 3
    // letters comes with length 4.
    name.resize(length - 1);
    since = GetTickCount();
    say("default printer", utf8(name.c_str()));

    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr)) {
        say("OpenPrinter", "failed, error " + std::to_string(GetLastError()));
        return 1;
    }
    showPrinter(printer);
    listJobs(printer);

    WORD jobFields[]
        = {JOB_NOTIFY_FIELD_STATUS, JOB_NOTIFY_FIELD_STATUS_STRING, JOB_NOTIFY_FIELD_DOCUMENT};
    PRINTER_NOTIFY_OPTIONS_TYPE types[]
        = {{JOB_NOTIFY_TYPE, 0, 0, 0, DWORD(std::size(jobFields)), jobFields}};
    PRINTER_NOTIFY_OPTIONS options{2, 0, DWORD(std::size(types)), types};
    HANDLE change = FindFirstPrinterChangeNotification(printer, PRINTER_CHANGE_JOB, 0, &options);
    // Not fatal: without a handle the loop below still polls the queue and the printer.
    if (change == INVALID_HANDLE_VALUE)
        say("FindFirstPrinterChangeNotification",
            "failed, error " + std::to_string(GetLastError()));

    HDC dc = CreateDCW(L"WINSPOOL", name.c_str(), nullptr, nullptr);
    if (!dc) {
        say("CreateDC", "failed, error " + std::to_string(GetLastError()));
        return 1;
    }
    // The tick count in the title tells this run's job from others in the queue.
    const std::wstring document
        = L"Результаты тестирования (проба " + std::to_wstring(GetTickCount()) + L")";
    DOCINFOW info{sizeof info, document.c_str(), nullptr, nullptr, 0};
    // A positive result is the job's number in the queue; 0 or less means failure, so showJob is
    // then left out.
    const int job = StartDocW(dc, &info);
    say("StartDoc", std::to_string(job) + " for " + utf8(document.c_str()));
    StartPage(dc);
    TextOutW(dc, 200, 200, L"Spooler probe", 13);
    EndPage(dc);
    // Looks at the job while it is still open, before EndDoc hands it over.
    listJobs(printer);
    if (job > 0)
        showJob(printer, DWORD(job));
    const int ended = EndDoc(dc);
    DeleteDC(dc);
    since = GetTickCount();
    say("EndDoc", std::to_string(ended));

    while (GetTickCount() - since < seconds * 1000) {
        listJobs(printer);
        if (job > 0)
            showJob(printer, DWORD(job));
        showPrinter(printer);
        // A change ends the wait early and is shown at once. A quiet round waits 100 ms here and
        // sleeps 100 ms more; without a handle only the sleep remains.
        if (change != INVALID_HANDLE_VALUE && WaitForSingleObject(change, 100) == WAIT_OBJECT_0)
            showChanges(change);
        else
            Sleep(100);
    }
    if (change != INVALID_HANDLE_VALUE)
        FindClosePrinterChangeNotification(change);
    ClosePrinter(printer);
    return 0;
}
