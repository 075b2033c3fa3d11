#include "runningmarker.h"

#ifdef _WIN32
#include <windows.h>

#include <sddl.h>
#endif

RunningMarker::RunningMarker()
{
#ifdef _WIN32
    // Only ever opened to see that it is there, never waited on. Everyone may
    // open it so, which lets a copy started by another user keep the same
    // mutex alive, and the installers see it whoever runs them.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
            L"D:(A;;0x00100000;;;WD)", SDDL_REVISION_1, &descriptor, nullptr))
        return;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    m_mutex = CreateMutexExW(&attributes, RunningMarkerName, 0, SYNCHRONIZE);
    LocalFree(descriptor);
#endif
}

RunningMarker::~RunningMarker()
{
#ifdef _WIN32
    if (m_mutex)
        CloseHandle(m_mutex);
#endif
}
