#pragma once

#include "jobtimings.h"
#include "pagesetup.h"
#include "printoutcome.h"

#include <QFuture>
#include <QObject>

#include <optional>

class SpoolerWatch;

// Prints one page on the system's default printer through Qt's own printer
// support, for systems without CUPS, and reports what Qt learns of a failure.
// On Windows the page is then followed in the spooler's queue
// (SpoolerWatch), so that a page the spooler loses, or one that waits
// behind a paused or troubled printer, is reported as the print server's
// are on Linux.
//
// Qt's printer draws straight into the system's spooler, which is local and
// quick; the page is spooled before print() returns, and followed on a
// thread of its own.
class SystemPrinter : public QObject
{
    Q_OBJECT

public:
    explicit SystemPrinter(QObject *parent = nullptr);
    SystemPrinter(const JobTimings &timings, QObject *parent = nullptr);

    const JobTimings &timings() const { return m_timings; }

    // From the press until the outcome, the watch in the queue included.
    bool isPrinting() const;

    // Prints the page as a job named after title, with a mark of its own by
    // which the queue tells it from others. The outcome is delivered on this
    // object's thread; while a job is under way, a further call ends at once
    // with "Printing in progress".
    QFuture<PrintOutcome> print(const QString &title, const PageDrawer &drawPage);

private:
    // Draws the page into the spooler; the outcome where it could not.
    std::optional<PrintOutcome> spool(const QString &document, const PageDrawer &drawPage,
                                      QString &printerName);

    const JobTimings m_timings;
    SpoolerWatch *const m_watch;
    bool m_drawing = false;
};
