#pragma once

// While the program runs it holds a machine-wide named mutex, which the
// installers look for before they replace or remove its files: in every
// session, and also when they run as SYSTEM. (Windows only; elsewhere it
// does nothing.) The name is read by the packages' scripts as well.
inline constexpr wchar_t RunningMarkerName[] = L"Global\\ru.solmarta.proftest.in-use";

class RunningMarker
{
public:
    RunningMarker();
    ~RunningMarker();
    RunningMarker(const RunningMarker &) = delete;
    RunningMarker &operator=(const RunningMarker &) = delete;

private:
    void *m_mutex = nullptr;
};
