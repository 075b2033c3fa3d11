#include "upgradestub.h"

#include "cannedanswer.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <cups/cups.h>

#include <utility>

namespace {

bool asksForTls(const HttpRequestReader &request)
{
    if (request.method() != "OPTIONS")
        return false;
    for (const QByteArray &line : request.header().split('\n')) {
        const QByteArray lower = line.toLower();
        if (lower.startsWith("upgrade:") && lower.contains("tls/"))
            return true;
    }
    return false;
}

} // namespace

UpgradeStub::UpgradeStub(Mode mode, QObject *parent)
    : QTcpServer(parent)
    , m_mode(mode)
{
}

UpgradeStub::~UpgradeStub()
{
    // A socket closing emits disconnected(), which must not reach m_requests.
    const QList<QTcpSocket *> sockets = m_requests.keys();
    for (QTcpSocket *socket : sockets)
        socket->disconnect(this);
}

QString UpgradeStub::start()
{
    if (!listen(QHostAddress::LocalHost, 0))
        return QStringLiteral("the stub cannot listen: ") + errorString();
    return {};
}

void UpgradeStub::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    m_requests.insert(socket, HttpRequestReader());
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequests(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        m_requests.remove(socket);
        socket->deleteLater();
    });
}

void UpgradeStub::readRequests(QTcpSocket *socket)
{
    HttpRequestReader &request = m_requests[socket];
    request.feed(socket->readAll());
    // Answered on its header, as cupsd answers before it reads a body; the
    // connection then closes, the body unread.
    if (!request.headerComplete())
        return;
    const HttpRequestReader whole = std::exchange(request, HttpRequestReader());
    answer(socket, whole);
    socket->disconnectFromHost();
}

void UpgradeStub::answer(QTcpSocket *socket, const HttpRequestReader &request)
{
    if (!asksForTls(request) || m_mode == Mode::NoUpgrade) {
        ++m_plainRequests;
        socket->write(CannedAnswer::http(HTTP_STATUS_UPGRADE_REQUIRED));
        return;
    }
    ++m_upgradeRequests;
    socket->write(CannedAnswer::switchingToTls());
}
