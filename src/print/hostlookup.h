#pragma once

#include <QByteArray>

#include <cups/http.h>

#include <chrono>
#include <functional>
#include <memory>

struct CupsLibrary;

// The addresses of the print server, looked up on a thread of its own: a
// name lookup cannot be interrupted, and one that never ends must hold up
// neither the job nor the program's end. A lookup that is given up on is let
// go; it frees what it finds when it ends.
class HostLookup
{
public:
    HostLookup(const CupsLibrary &cups, const QByteArray &host, int port);
    Q_DISABLE_COPY_MOVE(HostLookup)
    ~HostLookup();

    // Waits for the addresses until limit, or until giveUp() says so (heard
    // every pollInterval). Whether the lookup has ended.
    bool wait(std::chrono::milliseconds limit, const std::function<bool()> &giveUp,
              std::chrono::milliseconds pollInterval);
    // Once ended: what was found, nullptr where the name is unknown. Owned by
    // the lookup.
    http_addrlist_t *addresses() const;

private:
    struct State;
    const CupsLibrary &m_cups;
    std::shared_ptr<State> m_state;
};
