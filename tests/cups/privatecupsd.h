#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A CUPS scheduler of the test's own, with cups-pdf queues, all inside one
// temporary folder: its configuration, socket, spool, logs and the queues'
// PDF output. The machine's own scheduler, queues and /etc/cups stay untouched.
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
    void stop();

    QString socketPath() const;
    QString serverRoot() const;
    QString folder() const { return m_dir.path(); }

    // A cups-pdf queue accepting jobs, writing its pages to outputFolder(name).
    // Returns an error text, or an empty string.
    QString addPdfQueue(const QString &name, const QStringList &lpadminOptions = {});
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
    QString filled(const QString &templateName, const QString &name = {}) const;

    QTemporaryDir m_dir;
    QProcess m_cupsd;
};
