#pragma once

#include "spoolerjob.h"

#include <QString>

// A page's job in a printer's queue in Windows' spooler, found by its
// document name (Qt hands out no job id) and then followed by its id:
// EnumJobs, GetJob and GetPrinter, level 2. The printer is opened at the
// first look, on the thread that looks.
class SpoolerQueue
{
public:
    SpoolerQueue(const QString &printer, const QString &document);
    Q_DISABLE_COPY_MOVE(SpoolerQueue)
    ~SpoolerQueue();

    SpoolerLook look();

private:
    bool open();

    const QString m_printerName;
    const QString m_document;
    void *m_printer = nullptr; // HANDLE
    bool m_opened = false;
    unsigned long m_jobId = 0;
};
