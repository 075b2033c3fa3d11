/*
 * Sits as a proxy between clients and a scheduler's local socket, so that a test can hold back the
 * scheduler's answers. Each client gets a Link with its own connection to the scheduler. Requests
 * pass on at once; answers collect in the link while the gate is closed or once a request has
 * carried the held operation, until open() delivers them. The passing on is driven by socket
 * signals, so the event loop has to run meanwhile.
 */
#include "servergate.h"

#include <QLocalSocket>

#include <cctype>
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
        // The sockets have no parent, so they are deleted by hand.
        delete link->client;
        delete link->scheduler;
        delete link;
    }
}

QString ServerGate::listen()
{
    // A socket file left at this path would make listen() fail.
    QLocalServer::removeServer(m_path);
    if (!m_server.listen(m_path))
        return QStringLiteral("the gate cannot listen on ") + m_path + QStringLiteral(": ")
            + m_server.errorString();
    return {};
}

void ServerGate::close()
{
    // Holds back answers only: new connections and requests still get through to the scheduler.
    m_closed = true;
}

void ServerGate::open()
{
    m_closed = false;
    // The held operation is forgotten as well, so holding it again means setting it again.
    m_heldOperation = 0;
    for (Link *link : std::as_const(m_links)) {
        link->client->write(link->held);
        link->held.clear();
        link->holding = false;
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
        auto *link = new Link;
        link->client = client;
        link->scheduler = new QLocalSocket;
        m_links.append(link);
        // As the server's child the client would die with it; now its Link decides.
        client->setParent(nullptr);
        link->scheduler->connectToServer(m_schedulerSocket);
        // Blocks for up to 2 s, so that requests find the connection made.
        link->scheduler->waitForConnected(ConnectTimeoutMs);

        connect(client, &QLocalSocket::readyRead, this, [this, link] { passRequest(link); });
        connect(link->scheduler, &QLocalSocket::readyRead, this,
                [this, link] { passAnswer(link); });
        connect(client, &QLocalSocket::disconnected, this, [this, link] { drop(link); });
        connect(link->scheduler, &QLocalSocket::disconnected, this, [this, link] {
            // While the gate is closed the client stays connected, so that open() can still
            // deliver what was held.
            if (!m_closed)
                link->client->disconnectFromServer();
        });
        // What came before the signals were connected.
        if (client->bytesAvailable() > 0)
            passRequest(link);
    }
}

void ServerGate::passRequest(Link *link)
{
    const QByteArray request = link->client->readAll();
    link->scheduler->write(request);
    if (m_heldOperation == 0 || link->holding)
        return;
    // An IPP request's body opens with its version (2.0 or 1.1 from libcups)
    // and the operation, right after the HTTP headers, or after the first
    // chunk's size where the body is chunked (a document's upload).
    link->sent += request;
    // The operation is the big-endian number in bytes 2 and 3: 0x00 0x0B is 11.
    const auto isOperation = [this](const QByteArray &body) {
        return body.size() >= 4 && (body.startsWith("\x02\x00") || body.startsWith("\x01\x01"))
            && ((uchar(body[2]) << 8) | uchar(body[3])) == m_heldOperation;
    };
    // One connection may carry several requests, so every end of headers is tried.
    for (qsizetype end = link->sent.indexOf("\r\n\r\n"); end >= 0;
         end = link->sent.indexOf("\r\n\r\n", end + 1)) {
        QByteArray body = link->sent.mid(end + 4);
        // Skips a chunk size: for "1f4" and its line end, 5 bytes.
        qsizetype digits = 0;
        while (digits < body.size() && std::isxdigit(uchar(body[digits])))
            ++digits;
        if (digits > 0 && body.mid(digits, 2) == "\r\n")
            body = body.mid(digits + 2);
        if (isOperation(body) || isOperation(link->sent.mid(end + 4)))
            link->holding = true;
    }
    // Enough of the last bytes for a header that comes in two reads.
    constexpr qsizetype Kept = 32;
    link->sent = link->sent.right(Kept);
}

void ServerGate::passAnswer(Link *link)
{
    const QByteArray answer = link->scheduler->readAll();
    // Later answers queue behind earlier ones, which keeps their order.
    if (m_closed || link->holding)
        link->held += answer;
    else
        link->client->write(answer);
}

void ServerGate::drop(Link *link)
{
    if (!m_links.removeOne(link))
        return;
    // The lambdas hold the bare link pointer, so they are cut off before it is deleted. The
    // sockets go later because this runs inside the client's own signal.
    link->scheduler->disconnect(this);
    link->client->disconnect(this);
    link->scheduler->deleteLater();
    link->client->deleteLater();
    delete link;
}
