/*
 * Stands between print clients and the scheduler on a local socket of its own, and can hold back
 * or replace the scheduler's answers. Each client gets its own connection to the scheduler, and a
 * Link keeps the pair with its state. Requests run through readRequest(), takeRequestBytes() and
 * decide(), which passes them on or marks them for a canned answer; the scheduler's answers come
 * back through passAnswer(). While the gate is closed, or once a link has sent the held operation,
 * answers gather in the link's held bytes until open() writes them out.
 */
#include "servergate.h"

#include "cannedanswer.h"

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
    // A socket file left at this path would make listen() fail.
    QLocalServer::removeServer(m_path);
    if (!m_server.listen(m_path))
        return QStringLiteral("the gate cannot listen on ") + m_path + QStringLiteral(": ")
            + m_server.errorString();
    return {};
}

// Holds back answers only: requests still reach the scheduler, which acts on them.
void ServerGate::close()
{
    m_closed = true;
}

// Ends both kinds of holding, that of the closed gate and that of the single operation, which has
// to be set anew to hold again.
void ServerGate::open()
{
    m_closed = false;
    m_heldOperation = 0;
    for (Link *link : std::as_const(m_links)) {
        link->client->write(link->held);
        link->held.clear();
        link->holding = false;
        if (link->schedulerGone)
            link->client->disconnectFromServer();
    }
}

void ServerGate::answerWith(int operation, int ippStatus, const QByteArray &message)
{
    m_cannedIpp.insert(operation, CannedIpp{ippStatus, message});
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
    // One signal may stand for several waiting clients, so the queue is emptied each time.
    while (QLocalSocket *client = m_server.nextPendingConnection()) {
        ++m_connections;
        auto *link = new Link;
        link->client = client;
        link->scheduler = new QLocalSocket;
        m_links.append(link);
        // Takes the socket from m_server, which would otherwise delete it as its child; drop() or
        // the destructor deletes it now.
        client->setParent(nullptr);

        connect(client, &QLocalSocket::readyRead, this, [this, link] { readRequest(link); });
        connect(link->scheduler, &QLocalSocket::readyRead, this,
                [this, link] { passAnswer(link); });
        connect(client, &QLocalSocket::disconnected, this, [this, link] { drop(link); });
        connect(link->scheduler, &QLocalSocket::disconnected, this,
                [this, link] { schedulerClosed(link); });
        link->scheduler->connectToServer(m_schedulerSocket);
        // A scheduler that is gone refuses the connection, as its socket
        // would.
        if (!link->scheduler->waitForConnected(ConnectTimeoutMs)) {
            // Queued, so that the client's disconnected() signal, and drop() with it, comes after
            // this loop is done.
            QMetaObject::invokeMethod(client, &QLocalSocket::disconnectFromServer,
                                      Qt::QueuedConnection);
            continue;
        }
        // What came before the signals were connected.
        if (client->bytesAvailable() > 0)
            readRequest(link);
    }
}

void ServerGate::readRequest(Link *link)
{
    const QByteArray bytes = link->client->readAll();
    QByteArrayView rest(bytes);
    // One read may end one request and begin the next: if feed() takes 300 of 450 bytes and the
    // request is complete, the other 150 go to the next round with a fresh reader and decision.
    while (!rest.isEmpty()) {
        const qsizetype used = link->request.feed(rest);
        takeRequestBytes(link, rest.first(used).toByteArray());
        rest = rest.sliced(used);
        if (!link->request.complete()) {
            // A reader that takes nothing now would take nothing in the next round either, and the
            // loop would not end.
            if (used == 0)
                break;
            continue;
        }
        if (link->decision == Decision::Answer)
            answer(link);
        link->request.next();
        link->decision = Decision::Undecided;
        link->unsent.clear();
        link->continueSent = false;
    }
}

void ServerGate::takeRequestBytes(Link *link, const QByteArray &bytes)
{
    switch (link->decision) {
    case Decision::Pass:
        if (link->scheduler->state() == QLocalSocket::ConnectedState)
            link->scheduler->write(bytes);
        break;
    // The bytes are dropped, so the scheduler never hears of a request that gets a canned answer.
    case Decision::Answer:
        break;
    case Decision::Undecided:
        link->unsent += bytes;
        decide(link);
        break;
    }
    // Noted as the request goes out, before its answer can come back.
    const int operation = link->request.operation();
    if (operation >= 0 && link->decision == Decision::Pass && m_heldOperation != 0
        && operation == m_heldOperation)
        link->holding = true;
}

// Without canned answers a request passes as soon as its header is complete. With some, its bytes
// wait in unsent until the operation is known, or until the request ends without one.
void ServerGate::decide(Link *link)
{
    HttpRequestReader &request = link->request;
    if (!request.headerComplete())
        return;
    if (!m_cannedIpp.isEmpty() && request.operation() < 0 && !request.complete()) {
        // The operation comes with the body, which the client holds back
        // until it is told to go on; the scheduler is then not asked.
        if (request.expectsContinue() && !link->continueSent) {
            link->client->write(CannedAnswer::continueAnswer());
            link->continueSent = true;
        }
        return;
    }
    if (m_cannedIpp.contains(request.operation())) {
        link->decision = Decision::Answer;
        return;
    }
    link->decision = Decision::Pass;
    QByteArray bytes = std::exchange(link->unsent, {});
    // The client already has its "100 Continue" from the gate, so the scheduler must not be asked
    // for a second one. With a header of 400 bytes and 50 of body in unsent, mid(400) keeps the
    // body behind the shortened header.
    if (link->continueSent)
        bytes = request.headerWithoutExpect() + bytes.mid(request.header().size());
    if (link->scheduler->state() == QLocalSocket::ConnectedState)
        link->scheduler->write(bytes);
}

void ServerGate::answer(Link *link)
{
    const HttpRequestReader &request = link->request;
    const CannedIpp canned = m_cannedIpp.value(request.operation());
    // The reply repeats the request's id and IPP version, as a client expects of the answer to its
    // own request.
    const QByteArray reply = CannedAnswer::ipp(canned.status, canned.message, request.requestId(),
                                               request.versionMajor(), request.versionMinor());
    if (m_closed || link->holding)
        link->held += reply;
    else
        link->client->write(reply);
}

void ServerGate::passAnswer(Link *link)
{
    QByteArray answer = link->scheduler->readAll();
    if (!m_closed && !link->holding) {
        link->client->write(answer);
        return;
    }
    // "100 Continue" lets the client send the request's body: it passes, so
    // that what is held is the answer to the whole request.
    while (link->held.isEmpty() && answer.startsWith("HTTP/1.1 100 ")) {
        const qsizetype end = answer.indexOf("\r\n\r\n");
        if (end < 0)
            break;
        link->client->write(answer.first(end + 4));
        answer.remove(0, end + 4);
    }
    if (answer.isEmpty())
        return;
    link->held += answer;
}

// While answers are held the client's side stays open, or it would see the connection end before
// its answer; schedulerGone tells open() to close it afterwards.
void ServerGate::schedulerClosed(Link *link)
{
    if (m_closed || link->holding)
        link->schedulerGone = true;
    else
        link->client->disconnectFromServer();
}

void ServerGate::drop(Link *link)
{
    // A link that is no longer listed has been dropped already, and must not be deleted twice.
    if (!m_links.removeOne(link))
        return;
    link->scheduler->disconnect(this);
    link->client->disconnect(this);
    // The sockets are deleted later because one of them may be emitting the signal that led here.
    // The link itself can go at once, as the handlers that hold its pointer are disconnected
    // above.
    link->scheduler->deleteLater();
    link->client->deleteLater();
    delete link;
}
