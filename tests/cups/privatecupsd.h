#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A CUPS scheduler of the test's own, all inside one temporary folder: its
// configuration, socket, spool, logs, its ServerBin with the tests' own
// backend (pagefile-backend.sh) and the queues' output. The machine's own
// scheduler, queues and /etc/cups stay untouched, and no printer driver is
// needed: each queue keeps the documents it is sent as they are.
class PrivateCupsd
{
public:
    PrivateCupsd() = default;
    ~PrivateCupsd();
    Q_DISABLE_COPY_MOVE(PrivateCupsd)

    // What this machine lacks to run the scheduler, or an empty string.
    static QString missingRequirement();

    // Writes the configuration and starts cupsd; returns an error text, or an
    // empty string once the scheduler answers on its socket.
    QString start();
    // Before start(): the scheduler listens on 127.0.0.1:port too, where a
    // client has no peer credentials and a login is asked for by password.
    void setTcpPort(int port) { m_tcpPort = port; }
    // Before start(): lines added to cupsd.conf, e.g. "PreserveJobHistory No",
    // or "DirtyCleanInterval 0" for a scheduler that saves its jobs and
    // queues at once rather than within 30 seconds.
    void setExtraConfiguration(const QStringList &lines) { m_extraConfiguration = lines; }
    void stop();
    // SIGKILL to the scheduler and to its jobs' filters and backends, as a
    // crash of the machine: nothing is saved that was not saved already.
    void kill();
    // Starts the scheduler again after stop() or kill(), on the same folder,
    // socket, queues, spool and state; an error text or an empty string, as
    // start().
    QString restart();
    bool isRunning() const { return m_cupsd.state() != QProcess::NotRunning; }

    QString socketPath() const;
    QString serverRoot() const;
    QString folder() const { return m_dir.path(); }

    // A queue accepting jobs, writing each job's PDF to outputFolder(name).
    // Its paper is A4, or what "-o PageSize=..." among lpadminOptions says
    // (A4, Letter, A5). Returns an error text, or an empty string.
    QString addPdfQueue(const QString &name, const QStringList &lpadminOptions = {});
    // The queue takes no more than pages pages a user in each periodSeconds
    // (lpadmin's job-page-limit and job-quota-period); the pages are those
    // that the backend reports printed.
    QString setQuota(const QString &name, int pages, int periodSeconds);
    // How the queue's backend fails after taking a job: the key=value lines
    // of pagefile-backend.sh's mode file; none for printing as usual.
    QString setBackendMode(const QString &name, const QStringList &lines);
    // A class of the given queues, in that order, accepting jobs.
    QString addClass(const QString &name, const QStringList &members);
    QString setQueueOptions(const QString &name, const QStringList &lpadminOptions);
    // A queue or a class.
    QString removeQueue(const QString &name);
    QString setServerDefault(const QString &name);
    QString reject(const QString &name, const QString &reason);
    QString accept(const QString &name);
    // A stopped queue takes jobs and holds them until enabled.
    QString disable(const QString &name, const QString &reason);
    QString enable(const QString &name);

    QString outputFolder(const QString &name) const;
    // Oldest first.
    QStringList pdfFiles(const QString &name) const;
    // Jobs not yet completed, cancelled or aborted; -1 when the scheduler
    // cannot be asked.
    int activeJobs(const QString &name) const;
    int completedJobs(const QString &name) const;

    // Requests the scheduler has answered so far, from its access log.
    int requestsAnswered() const;
    // The same, once the log has stopped growing: the scheduler writes a
    // request's line after its answer, so a tool may be done before it.
    int requestsAnsweredWhenSettled() const;

    // The logs' last lines, for a failure's diagnosis.
    QString logTail() const;

private:
    QString runTool(const QString &tool, const QStringList &arguments) const;
    QString filled(const QString &templateName) const;
    QString cupsdConf() const;
    QString filesConf() const;
    QString makeServerBin() const;
    QString prepare();
    QString launch();

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QStringList m_extraConfiguration;
    int m_tcpPort = 0;
    bool m_prepared = false;
};
