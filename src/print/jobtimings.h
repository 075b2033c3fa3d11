#pragma once

#include <chrono>

// How long a print job is given and how closely it is followed. The program
// uses the defaults; tests hand shorter ones to the printer, so that the same
// code runs in a fraction of the time.
struct JobTimings
{
    // The bound of the exchange up to the page's upload, and again of the
    // watch that follows it.
    std::chrono::milliseconds timeout{15000};
    // How often a taken page is looked at.
    std::chrono::milliseconds followInterval{200};
    // How long a printer's trouble may last before it is reported rather
    // than waited out.
    std::chrono::milliseconds troubleGrace{2000};
    // A page that has printed this long without trouble is on its way: a
    // slow printer is not waited out. A printer that fails at the start of a
    // job does so well within it: CUPS's network backend asks the printer
    // over SNMP for about four seconds before it first says that it cannot
    // connect.
    std::chrono::milliseconds printingSettles{8000};
};
