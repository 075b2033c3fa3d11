#pragma once

#include "httprequestreader.h"

#include <QHash>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A print server on 127.0.0.1, at a port the system chooses, that asks for
// encryption: every plain request is answered "426 Upgrade Required", as
// cupsd answers where "Encryption Required" is set. What it does when the
// client asks to upgrade ("OPTIONS *" with "Upgrade: TLS/1.2,...") is its
// mode's.
class UpgradeStub : public QTcpServer
{
    Q_OBJECT

public:
    enum class Mode {
        // The upgrade is refused with 426 too: a server that cannot do TLS.
        NoUpgrade,
        // "101 Switching Protocols", then the connection closes instead of
        // the handshake, as cupsd does whose certificate does not match its
        // key (libcups takes an expired or self-signed one).
        BrokenHandshake,
    };
    Q_ENUM(Mode)

    explicit UpgradeStub(Mode mode, QObject *parent = nullptr);
    ~UpgradeStub() override;

    // An error text, or an empty string once it listens.
    QString start();
    int port() const { return serverPort(); }

    int plainRequests() const { return m_plainRequests; }
    int upgradeRequests() const { return m_upgradeRequests; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void readRequests(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const HttpRequestReader &request);

    const Mode m_mode;
    QHash<QTcpSocket *, HttpRequestReader> m_requests;
    int m_plainRequests = 0;
    int m_upgradeRequests = 0;
};
