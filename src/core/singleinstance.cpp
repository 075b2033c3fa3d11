#include "singleinstance.h"

#include <QByteArray>
#include <QThread>

#include <chrono>

#ifdef Q_OS_WIN
#include <QWinEventNotifier>

#include <windows.h>
#else
#include <QSocketNotifier>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Two starts at once: the first may hold the name a moment before it
// answers. Far longer than that moment, far shorter than anyone notices.
constexpr int Attempts = 100;
constexpr unsigned long AttemptGapMs = 5;

} // namespace

#ifdef Q_OS_WIN

struct SingleInstance::Handles
{
    HANDLE mutex = nullptr;
    HANDLE mapping = nullptr;
    HANDLE event = nullptr;

    ~Handles()
    {
        for (HANDLE handle : {event, mapping, mutex}) {
            if (handle)
                CloseHandle(handle);
        }
    }
};

namespace {

std::wstring kernelName(const QString &name, const wchar_t *suffix)
{
    // Local\ is the session's own namespace.
    return L"Local\\" + name.toStdWString() + suffix;
}

// The first copy's process id, where the first has made everything a second
// needs; 0 while it has not.
DWORD firstCopy(const QString &name, HANDLE *event)
{
    *event = OpenEventW(EVENT_MODIFY_STATE, FALSE, kernelName(name, L".activate").c_str());
    if (!*event)
        return 0;
    DWORD process = 0;
    if (HANDLE mapping
        = OpenFileMappingW(FILE_MAP_READ, FALSE, kernelName(name, L".process").c_str())) {
        if (const void *view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(DWORD))) {
            process = *static_cast<const DWORD *>(view);
            UnmapViewOfFile(view);
        }
        CloseHandle(mapping);
    }
    if (!process) {
        CloseHandle(*event);
        *event = nullptr;
    }
    return process;
}

} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent)
    , m_handles(std::make_unique<Handles>())
{
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, kernelName(name, L"").c_str());
        if (!mutex)
            return; // the program runs, as it would without this
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            m_handles->mutex = mutex;
            m_handles->mapping
                = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                     sizeof(DWORD), kernelName(name, L".process").c_str());
            if (m_handles->mapping) {
                if (void *view
                    = MapViewOfFile(m_handles->mapping, FILE_MAP_WRITE, 0, 0, sizeof(DWORD))) {
                    *static_cast<DWORD *>(view) = GetCurrentProcessId();
                    UnmapViewOfFile(view);
                }
            }
            // Made last: once it is there, so is everything else.
            m_handles->event
                = CreateEventW(nullptr, FALSE, FALSE, kernelName(name, L".activate").c_str());
            return;
        }
        CloseHandle(mutex);
        HANDLE event = nullptr;
        if (const DWORD process = firstCopy(name, &event)) {
            // The first copy may take the front: this start came from the
            // user, whom the system lets do so.
            AllowSetForegroundWindow(process);
            SetEvent(event);
            CloseHandle(event);
            m_handedOver = true;
            return;
        }
        QThread::msleep(AttemptGapMs);
    }
    // Held, but not answered: the first copy is there all the same.
    m_handedOver = true;
}

void SingleInstance::listen()
{
    if (!m_handles->event)
        return;
    auto *notifier = new QWinEventNotifier(m_handles->event, this);
    connect(notifier, &QWinEventNotifier::activated, this,
            [this] { emit activationRequested(QString()); });
}

QString SingleInstance::sessionName()
{
    wchar_t user[256 + 1];
    DWORD size = DWORD(std::size(user));
    const QString userName = GetUserNameW(user, &size) ? QString::fromWCharArray(user) : QString();
    return u"ru.solmarta.proftest."_s + userName;
}

#else

struct SingleInstance::Handles
{
    int server = -1;

    ~Handles()
    {
        if (server >= 0)
            ::close(server);
    }
};

namespace {

constexpr auto RequestBound = 100ms;
constexpr qsizetype RequestLimit = 4096;

struct Address
{
    sockaddr_un address{};
    socklen_t length = 0;
};

Address abstractAddress(const QString &name)
{
    Address result;
    result.address.sun_family = AF_UNIX;
    const QByteArray bytes = name.toUtf8();
    // The leading zero byte puts it in the abstract namespace.
    const size_t length = std::min(size_t(bytes.size()), sizeof(result.address.sun_path) - 1);
    std::memcpy(result.address.sun_path + 1, bytes.constData(), length);
    result.length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
    return result;
}

// Abstract sockets have no owner: anyone may take any name.
bool peerIsThisUser(int socket)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0
        && credentials.uid == getuid();
}

enum class Answer { Asked, NotListening, Stranger };

Answer askFirstCopy(const Address &address)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return Answer::Stranger;
    Answer answer = Answer::NotListening;
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&address.address), address.length)
        == 0) {
        if (!peerIsThisUser(socket)) {
            answer = Answer::Stranger;
        } else {
            const QByteArray request
                = "activate\n" + qgetenv("XDG_ACTIVATION_TOKEN").left(RequestLimit / 2) + '\n';
            // A fresh socket's buffer takes it whole.
            [[maybe_unused]] const ssize_t written
                = ::send(socket, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
            answer = Answer::Asked;
        }
    } else if (errno == EAGAIN) {
        // Its queue is full: the first copy is there, busy; no waiting on it.
        answer = Answer::Asked;
    }
    ::close(socket);
    return answer;
}

// What a later start sent, read within a short bound: it writes everything
// at once, before it ends.
QByteArray readRequest(int socket)
{
    QByteArray request;
    char buffer[512];
    const auto deadline = std::chrono::steady_clock::now() + RequestBound;
    while (request.size() < RequestLimit) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{socket, POLLIN, 0};
        if (left.count() <= 0 || poll(&wait, 1, int(left.count())) != 1)
            break;
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        request.append(buffer, got);
        if (request.count('\n') >= 2)
            break;
    }
    return request;
}

} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent)
    , m_handles(std::make_unique<Handles>())
{
    const Address address = abstractAddress(name);
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (socket < 0)
            return; // the program runs, as it would without this
        if (::bind(socket, reinterpret_cast<const sockaddr *>(&address.address), address.length)
            == 0) {
            if (::listen(socket, SOMAXCONN) == 0)
                m_handles->server = socket;
            else
                ::close(socket);
            return;
        }
        const int error = errno;
        ::close(socket);
        if (error != EADDRINUSE)
            return;
        switch (askFirstCopy(address)) {
        case Answer::Asked:
            m_handedOver = true;
            return;
        case Answer::Stranger:
            // Another user's program holds our name: this one runs alone.
            return;
        case Answer::NotListening:
            // Between its bind and its listen, or on its way out.
            QThread::msleep(AttemptGapMs);
            break;
        }
    }
}

void SingleInstance::listen()
{
    if (m_handles->server < 0)
        return;
    auto *notifier = new QSocketNotifier(m_handles->server, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        const int socket
            = ::accept4(m_handles->server, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (socket < 0)
            return;
        const QByteArray request = peerIsThisUser(socket) ? readRequest(socket) : QByteArray();
        ::close(socket);
        const QList<QByteArray> lines = request.split('\n');
        if (lines.size() >= 2 && lines.first() == "activate")
            emit activationRequested(QString::fromUtf8(lines.at(1)));
    });
}

QString SingleInstance::sessionName()
{
    // A desktop session is its display, X11's or Wayland's (or both, with
    // XWayland); the user's id keeps two users apart, as the abstract
    // namespace is the machine's. X11's screen number is part of the display.
    QString display = qEnvironmentVariable("DISPLAY");
    if (const qsizetype colon = display.lastIndexOf(u':'); colon >= 0) {
        if (const qsizetype dot = display.indexOf(u'.', colon); dot >= 0)
            display.truncate(dot);
    }
    return u"ru.solmarta.proftest/%1/%2/%3"_s.arg(QString::number(getuid()), display,
                                                  qEnvironmentVariable("WAYLAND_DISPLAY"));
}

#endif

SingleInstance::~SingleInstance() = default;
