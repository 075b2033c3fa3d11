#include "servergate.h"

#include <QLocalSocket>

#include <utility>

namespace {

constexpr int ConnectTimeoutMs = 2000;

} // namespace

ServerGate::ServerGate(const QString &schedulerSocket, const QString &path, QObject *parent)
    : QObject(parent)
    , m_schedulerSocket(schedulerSocket)
    , m_path(path)
{
    connect(&m_server, &QLocalServer::newConnection, this, &ServerGate::accept);
}

ServerGate::~ServerGate()
{
    // A socket closing emits disconnected(), which must not reach drop().
    const QList<Link *> links = std::exchange(m_links, {});
    for (Link *link : links) {
        link->client->disconnect(this);
        link->scheduler->disconnect(this);
        delete link->client;
        delete link->scheduler;
        delete link;
    }
}

QString ServerGate::listen()
{
    QLocalServer::removeServer(m_path);
    if (!m_server.listen(m_path))
        return QStringLiteral("the gate cannot listen on ") + m_path + QStringLiteral(": ")
            + m_server.errorString();
    return {};
}

void ServerGate::close()
{
    m_closed = true;
}

void ServerGate::open()
{
    m_closed = false;
    for (Link *link : std::as_const(m_links)) {
        link->client->write(link->held);
        link->held.clear();
    }
}

qsizetype ServerGate::heldBytes() const
{
    qsizetype bytes = 0;
    for (const Link *link : m_links)
        bytes += link->held.size();
    return bytes;
}

void ServerGate::accept()
{
    while (QLocalSocket *client = m_server.nextPendingConnection()) {
        ++m_connections;
        auto *link = new Link{client, new QLocalSocket, {}};
        m_links.append(link);
        client->setParent(nullptr);
        link->scheduler->connectToServer(m_schedulerSocket);
        link->scheduler->waitForConnected(ConnectTimeoutMs);

        connect(client, &QLocalSocket::readyRead, this,
                [link] { link->scheduler->write(link->client->readAll()); });
        connect(link->scheduler, &QLocalSocket::readyRead, this,
                [this, link] { passAnswer(link); });
        connect(client, &QLocalSocket::disconnected, this, [this, link] { drop(link); });
        connect(link->scheduler, &QLocalSocket::disconnected, this, [this, link] {
            if (!m_closed)
                link->client->disconnectFromServer();
        });
        // What came before the signals were connected.
        if (client->bytesAvailable() > 0)
            link->scheduler->write(client->readAll());
    }
}

void ServerGate::passAnswer(Link *link)
{
    const QByteArray answer = link->scheduler->readAll();
    if (m_closed)
        link->held += answer;
    else
        link->client->write(answer);
}

void ServerGate::drop(Link *link)
{
    if (!m_links.removeOne(link))
        return;
    link->scheduler->disconnect(this);
    link->client->disconnect(this);
    link->scheduler->deleteLater();
    link->client->deleteLater();
    delete link;
}
