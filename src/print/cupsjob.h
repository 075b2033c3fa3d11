#pragma once

#include "cupsrequests.h"
#include "jobtimings.h"
#include "pagesetup.h"
#include "paperchoice.h"
#include "printoutcome.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFuture>
#include <QPromise>
#include <QString>

#include <cups/cups.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

struct CupsLibrary;
class JobEvents;

// One job's way through the print system: found, drawn, sent, then followed
// (JobFollow) until the print server says how it goes, within a bound; a job
// the exchange gives up on is cancelled (cancelAbandonedJob). open() and
// submit() run on a worker thread, render() on the printer's; each step does
// nothing once the job has an outcome. The futures that chain the steps hand
// the job from thread to thread.
class CupsJob
{
public:
    CupsJob(const QString &title, const JobTimings &timings);
    Q_DISABLE_COPY_MOVE(CupsJob)
    ~CupsJob();

    void open();
    void render(const PageDrawer &drawPage);
    // Sends the page, then follows it.
    void submit();

    QFuture<PrintOutcome> start();
    void finish();
    // The job's waits give up; an abandoned job's outcome is not shown.
    void abandon() { m_abandoned = true; }

private:
    struct DestDeleter
    {
        void operator()(cups_dest_t *dest) const;
    };
    struct DestInfoDeleter
    {
        void operator()(cups_dinfo_t *info) const;
    };
    using DestPtr = std::unique_ptr<cups_dest_t, DestDeleter>;
    using DestInfoPtr = std::unique_ptr<cups_dinfo_t, DestInfoDeleter>;

    bool done() const { return m_outcome.has_value(); }
    bool keepWaiting() const { return !m_abandoned && !m_deadline.hasExpired(); }
    static int waitFor(http_t *, void *job);
    static const char *noPassword(const char *, http_t *, const char *, const char *, void *job);
    // libcups keeps the password callback per thread: each step on a worker
    // installs it first.
    void refusePasswords();

    HttpPtr connectToServer(std::chrono::milliseconds limit);
    QueuePaper queuePaper(cups_dest_t *dest, cups_dinfo_t *info) const;
    QByteArray printerUri() const;
    QString printerLabel() const;

    void follow(int jobId, const JobEvents &events);
    void cleanUp(int jobId);

    void fail(const QString &message) { m_outcome = PrintOutcome::failed(message); }
    // Fails with the "CUPS Error" line of status, then line.
    void failWithLine(ipp_status_t status, const QString &line);
    // Since the job started, for the messages; at least one.
    qint64 secondsWaited() const;
    bool exchangeFailed() const;
    void failExchange();
    void failUnreachable(const QString &systemText);
    void refuse();
    // Refuses the job's page, which the print server did not take.
    void refuseDocument();
    bool loginRefused() const;
    bool secureConnectionFailed() const;
    // Whether the server answers a request of its own, where libcups's
    // answer leaves it open.
    bool serverAnswers();
    // The scheduler refuses plain requests: a secure connection was asked
    // for and could not be made.
    bool serverWantsEncryption();

    const QString m_title;
    const JobTimings m_timings;
    QDeadlineTimer m_deadline;
    std::atomic_bool m_abandoned = false;
    bool m_passwordAsked = false;
    qint64 m_startedAt = 0; // seconds since the epoch
    QElapsedTimer m_clock;

    const CupsLibrary *m_cups = nullptr;
    HttpPtr m_http;
    DestPtr m_dest;
    DestInfoPtr m_info;
    Paper m_paper;
    QByteArray m_pdf;
    std::optional<PrintOutcome> m_outcome;
    QPromise<PrintOutcome> m_promise;
};
