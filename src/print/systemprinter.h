#pragma once

#include "jobtimings.h"
#include "pagesetup.h"
#include "printoutcome.h"

#include <QFuture>
#include <QObject>

// Prints one page on the system's default printer through Qt's own printer
// support, for systems without CUPS. It reports what Qt learns of a failure;
// a job that the print system drops later goes unnoticed.
//
// Qt's printer draws straight into the system's spooler, which is local and
// quick; the page goes out before print() returns.
class SystemPrinter : public QObject
{
    Q_OBJECT

public:
    explicit SystemPrinter(QObject *parent = nullptr);
    SystemPrinter(const JobTimings &timings, QObject *parent = nullptr);

    const JobTimings &timings() const { return m_timings; }

    bool isPrinting() const { return m_printing; }

    // Prints the page as a job named title; the outcome is ready when the
    // call returns.
    QFuture<PrintOutcome> print(const QString &title, const PageDrawer &drawPage);

private:
    PrintOutcome printNow(const QString &title, const PageDrawer &drawPage);

    const JobTimings m_timings;
    bool m_printing = false;
};
