#pragma once

#include <QObject>
#include <QString>

#include <memory>

// One copy of the program per user and desktop session. The first start
// holds the session's name; a second start finds it taken, asks the first to
// come to the front (handing on what the desktop gave it to be allowed to)
// and ends. Two starts at once still make one copy: taking the name is one
// step of the system's.
//
// Linux: a socket in the abstract namespace, which goes with the process that
// holds it, so a crash leaves nothing behind, and the peer's user is checked
// both ways. Windows: a named mutex in the session's namespace, a named event
// and the first copy's process id, which the second allows to take the front.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // Claims `name` (see sessionName()) or hands over to the copy that holds
    // it; made before the application object, so that a second start costs
    // no window system.
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;
    Q_DISABLE_COPY_MOVE(SingleInstance)

    // Another copy holds the session and was asked to come to the front.
    bool handedOver() const { return m_handedOver; }

    // Starts taking the requests of later starts; needs the application
    // object.
    void listen();

    // The name for the current user and desktop session.
    static QString sessionName();

signals:
    // A later start asks for the front; `activationToken` is what the
    // desktop gave it for that (Wayland's XDG_ACTIVATION_TOKEN), or empty.
    void activationRequested(const QString &activationToken);

private:
    struct Handles;
    std::unique_ptr<Handles> m_handles;
    bool m_handedOver = false;
};
