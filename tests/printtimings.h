#pragma once

#include "jobtimings.h"

// The print tests' times: the program's own follow a page for seconds, these
// for a fraction of one. The bound stays the program's, so that a slow
// machine does not cut a job short.
inline constexpr JobTimings QuickPrintTimings{
    .timeout = JobTimings().timeout,
    .followInterval = std::chrono::milliseconds(25),
    .troubleGrace = std::chrono::milliseconds(300),
    .printingSettles = std::chrono::milliseconds(600),
};

inline JobTimings quickPrintTimings(std::chrono::milliseconds timeout)
{
    JobTimings timings = QuickPrintTimings;
    timings.timeout = timeout;
    return timings;
}
