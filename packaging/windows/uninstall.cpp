// Uninstall.exe in the program's folder. An NSIS uninstaller started as it
// is copies itself away and returns at once, and started in place (_?=) it
// waits but cannot remove itself. This one runs the NSIS uninstaller of the
// folder (uninstall\proftest-uninstall.exe) in place with the arguments it
// was given, waits for it and returns its exit code, so that a user or a
// deployment tool that waits for it finds the program gone. Then it removes
// that uninstaller and, as far as a running program can, itself: Windows
// lets a running program be moved, not deleted, so it moves into the
// temporary folder, to be deleted at the next start of Windows, and the
// program's folder goes.
//
// NSIS's uninstaller asks for the highest rights its user has; an
// administrator under UAC, whose programs start without them, cannot start
// it with CreateProcess (ERROR_ELEVATION_REQUIRED), so then it is started
// through the shell, which asks for the elevation. This program itself runs
// as its user does (its manifest).
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

// winerror.h's, which MinGW's lacks.
constexpr DWORD ErrorElevationRequired = 740;

std::wstring modulePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The command line less the program's own name, as Windows parses it.
std::wstring arguments()
{
    const wchar_t *line = GetCommandLineW();
    bool quoted = false;
    for (; *line && (quoted || (*line != L' ' && *line != L'\t')); ++line) {
        if (*line == L'"')
            quoted = !quoted;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

// Whether NSIS's /S is among the arguments, as NSIS reads it: a word of its own.
bool silent(const std::wstring &arguments)
{
    const std::wstring padded = L" " + arguments + L" ";
    return padded.find(L" /S ") != std::wstring::npos;
}

std::wstring temporaryFolder()
{
    wchar_t path[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, path);
    return path;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::wstring self = modulePath();
    const std::wstring folder = self.substr(0, self.find_last_of(L'\\'));
    const std::wstring uninstallerFolder = folder + L"\\uninstall";
    const std::wstring uninstaller = uninstallerFolder + L"\\proftest-uninstall.exe";
    // A folder that is any process's current folder cannot be removed.
    const std::wstring temporary = temporaryFolder();
    SetCurrentDirectoryW(temporary.c_str());

    // _?= must come last, and takes the rest of the line as the folder.
    std::wstring parameters = arguments() + L" _?=" + folder;
    std::wstring command = L"\"" + uninstaller + L"\" " + parameters;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    HANDLE running = nullptr;
    if (CreateProcessW(uninstaller.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       temporary.c_str(), &startup, &process)) {
        CloseHandle(process.hThread);
        running = process.hProcess;
    } else if (GetLastError() == ErrorElevationRequired) {
        SHELLEXECUTEINFOW elevated{};
        elevated.cbSize = sizeof elevated;
        elevated.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
        elevated.lpVerb = L"runas";
        elevated.lpFile = uninstaller.c_str();
        elevated.lpParameters = parameters.c_str();
        elevated.lpDirectory = temporary.c_str();
        elevated.nShow = SW_SHOWNORMAL;
        if (ShellExecuteExW(&elevated) && elevated.hProcess)
            running = elevated.hProcess;
        else if (GetLastError() == ERROR_CANCELLED)
            return 1; // the user said no to the elevation: nothing was done
    }
    if (!running) {
        // A silent run may have no one to answer a box (a deployment tool's
        // session): the exit code says it.
        if (!silent(parameters))
            MessageBoxW(nullptr,
                        (L"Не удалось запустить программу удаления:\n" + uninstaller
                         + L"\n\nПопробуйте удалить программу ещё раз или попросите об этом "
                           L"администратора.")
                            .c_str(),
                        L"Proftest", MB_OK | MB_ICONERROR);
        return 2;
    }
    WaitForSingleObject(running, INFINITE);
    DWORD exitCode = 2;
    GetExitCodeProcess(running, &exitCode);
    CloseHandle(running);
    // Cancelled, refused or failed: the program stays, and so does its uninstaller.
    if (exitCode != 0)
        return int(exitCode);

    DeleteFileW(uninstaller.c_str());
    RemoveDirectoryW(uninstallerFolder.c_str());
    wchar_t moved[MAX_PATH] = {};
    if (GetTempFileNameW(temporary.c_str(), L"prf", 0, moved)
        && MoveFileExW(self.c_str(), moved, MOVEFILE_REPLACE_EXISTING)) {
        MoveFileExW(moved, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        RemoveDirectoryW(folder.c_str());
    } else {
        // The temporary folder on another drive: both go at the next start.
        if (moved[0])
            DeleteFileW(moved);
        MoveFileExW(self.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        MoveFileExW(folder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    }
    return 0;
}
