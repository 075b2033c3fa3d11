#pragma once

#include "httprequestreader.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

// A socket in front of the private scheduler that passes each connection's
// traffic both ways, or keeps the scheduler's answers back while closed:
// a print server that is slow, or one that takes connections and never
// answers; or that answers some requests itself, as a server of another
// mind would. It runs on the test's event loop, so it works only while that
// loop runs: a program that waits for the print server on its GUI thread
// never gets an answer through it.
class ServerGate : public QObject
{
    Q_OBJECT

public:
    ServerGate(const QString &schedulerSocket, const QString &path, QObject *parent = nullptr);
    ~ServerGate() override;

    // An error text, or an empty string once the gate listens.
    QString listen();
    QString socketPath() const { return m_path; }

    // From now on the scheduler's answers are kept back.
    void close();
    // From now on, a connection that sends a request of this IPP operation
    // (0 for none) has that answer and every later one kept back, as if the
    // server went silent just then; other connections pass.
    void holdAnswersTo(int operation) { m_heldOperation = operation; }
    // What was kept back goes out, and later answers pass. A connection
    // whose scheduler side has closed meanwhile closes after it.
    void open();

    // From now on a request of this IPP operation never reaches the
    // scheduler: the gate reads it whole and answers it with this IPP status
    // and status-message, e.g. IPP_STATUS_ERROR_NOT_AUTHORIZED and "The
    // printer or class is not shared." as a remote cupsd refuses a queue it
    // does not share.
    void answerWith(int operation, int ippStatus, const QByteArray &message);

    int connections() const { return m_connections; }
    // Bytes the scheduler has answered and the gate keeps back.
    qsizetype heldBytes() const;

private:
    struct CannedIpp
    {
        int status = 0;
        QByteArray message;
    };
    enum class Decision { Undecided, Pass, Answer };
    struct Link
    {
        QLocalSocket *client = nullptr;
        QLocalSocket *scheduler = nullptr;
        HttpRequestReader request;
        Decision decision = Decision::Undecided;
        QByteArray unsent; // the request so far, while undecided
        bool continueSent = false;
        QByteArray held;
        bool holding = false;
        bool schedulerGone = false;
    };

    void accept();
    void readRequest(Link *link);
    void takeRequestBytes(Link *link, const QByteArray &bytes);
    void decide(Link *link);
    void answer(Link *link);
    void passAnswer(Link *link);
    void schedulerClosed(Link *link);
    void drop(Link *link);

    const QString m_schedulerSocket;
    const QString m_path;
    QLocalServer m_server;
    QList<Link *> m_links;
    QHash<int, CannedIpp> m_cannedIpp;
    bool m_closed = false;
    int m_heldOperation = 0;
    int m_connections = 0;
};
