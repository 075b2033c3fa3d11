#pragma once

// Where the print system has an interface of its own, the page goes through
// it, so that a job it refuses is reported; elsewhere through Qt's printing.
#if PROFTEST_HAVE_CUPS
#include "cupsprinter.h"
using PagePrinter = CupsPrinter;
#else
#include "systemprinter.h"
using PagePrinter = SystemPrinter;
#endif
