// The MSI's custom action that keeps it from replacing or removing the
// program's files while the program runs, in any session: the program holds
// a machine-wide mutex while it runs (src/gui/runningmarker.h). With a user
// interface it asks for the program to be closed, again until it is or the
// user gives up; without one (msiexec /qn) it fails the installation at once,
// before anything is touched, and says why in the installation's log.
#include "runningmarker.h"

#include <windows.h>

#include <msi.h>
#include <msiquery.h>

namespace {

bool programRunning()
{
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, RunningMarkerName);
    if (mutex) {
        CloseHandle(mutex);
        return true;
    }
    // One made without the program's access rights is there all the same.
    return GetLastError() == ERROR_ACCESS_DENIED;
}

int tell(MSIHANDLE install, INSTALLMESSAGE kind, const wchar_t *text)
{
    const MSIHANDLE record = MsiCreateRecord(0);
    MsiRecordSetStringW(record, 0, text);
    const int answer = MsiProcessMessage(install, kind, record);
    MsiCloseHandle(record);
    return answer;
}

} // namespace

extern "C" __declspec(dllexport) UINT __stdcall CheckProgramClosed(MSIHANDLE install)
{
    while (programRunning()) {
        const int answer = tell(
            install, INSTALLMESSAGE(INSTALLMESSAGE_USER | MB_RETRYCANCEL | MB_ICONEXCLAMATION),
            L"Программа «Психологический тест» сейчас открыта. Закройте её (у всех пользователей "
            L"этого компьютера) и нажмите «Повторить».");
        if (answer == IDRETRY)
            continue;
        tell(install, INSTALLMESSAGE_INFO,
             L"Программа «Психологический тест» не изменена и не удалена, потому что она открыта. "
             L"Закройте её у всех пользователей этого компьютера и запустите установку или "
             L"удаление снова.");
        // No interface, or the user gave up.
        return answer == IDCANCEL ? ERROR_INSTALL_USEREXIT : ERROR_INSTALL_FAILURE;
    }
    return ERROR_SUCCESS;
}
