#pragma once

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

// A socket in front of the private scheduler that passes each connection's
// traffic both ways, or keeps the scheduler's answers back while closed:
// a print server that is slow, or one that takes connections and never
// answers. It runs on the test's event loop, so it works only while that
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
    // What was kept back goes out, and later answers pass.
    void open();

    int connections() const { return m_connections; }
    // Bytes the scheduler has answered and the gate keeps back.
    qsizetype heldBytes() const;

private:
    struct Link
    {
        QLocalSocket *client = nullptr;
        QLocalSocket *scheduler = nullptr;
        QByteArray held;
        QByteArray sent; // the client's bytes, while they are looked into
        bool holding = false;
    };

    void accept();
    void passRequest(Link *link);
    void passAnswer(Link *link);
    void drop(Link *link);

    const QString m_schedulerSocket;
    const QString m_path;
    QLocalServer m_server;
    QList<Link *> m_links;
    bool m_closed = false;
    int m_heldOperation = 0;
    int m_connections = 0;
};
