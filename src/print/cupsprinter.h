#pragma once

#include "jobtimings.h"
#include "pagesetup.h"
#include "printoutcome.h"

#include <QFuture>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <memory>

class CupsJob;

// Prints one page on the default CUPS destination and checks the print
// system's answer at every step, so that a refused job is reported rather
// than silently lost. The printer is looked up for each job, never before.
//
// The page is drawn on this object's thread; every exchange with the print
// system goes on a thread of its own, on the job's own connection, so that a
// slow or silent print server never stops the windows. The whole job is
// bounded in time.
class CupsPrinter : public QObject
{
    Q_OBJECT

public:
    explicit CupsPrinter(QObject *parent = nullptr);
    CupsPrinter(const JobTimings &timings, QObject *parent = nullptr);
    // Abandons a job under way; the print system's calls give up within a
    // fraction of a second, so that the program never waits on exit.
    ~CupsPrinter() override;

    bool isPrinting() const { return m_printing; }

    const JobTimings &timings() const { return m_timings; }

    // Starts a job named title. drawPage is called on this object's thread
    // once the paper is known. The outcome is delivered on this object's
    // thread; while a job is under way, a further call ends at once with
    // "Printing in progress".
    QFuture<PrintOutcome> print(const QString &title, const PageDrawer &drawPage);

private:
    // Runs work on the pool; once it is done, runs then on this object's thread.
    void inBackground(const std::function<void()> &work, const std::function<void()> &then);

    QThreadPool m_pool;
    const JobTimings m_timings;
    std::shared_ptr<CupsJob> m_job;
    bool m_printing = false;
};
