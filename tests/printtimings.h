#pragma once

#include "jobtimings.h"

// The print tests' times: the program's own follow a page for seconds, these
// for about one. A failing test printer fails 0.3 s into its job, well within
// the grace and the settling time even on a loaded machine. The bound stays
// the program's, so that a slow machine does not cut a job short.
inline constexpr JobTimings QuickPrintTimings{
    .timeout = JobTimings().timeout,
    .followInterval = std::chrono::milliseconds(25),
    .troubleGrace = std::chrono::milliseconds(1000),
    .printingSettles = std::chrono::milliseconds(1500),
};

inline JobTimings quickPrintTimings(std::chrono::milliseconds timeout)
{
    JobTimings timings = QuickPrintTimings;
    timings.timeout = timeout;
    return timings;
}
