/*
 * Resolves a host name on a detached thread, so that a caller can stop waiting for a lookup that
 * cannot be interrupted. The thread and the HostLookup share State, and whichever ends last frees
 * the address list.
 */
#include "hostlookup.h"

#include "cupslibrary.h"

#include <QDeadlineTimer>

#include <condition_variable>
#include <mutex>
#include <thread>

struct HostLookup::State
{
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool wanted = true;
    http_addrlist_t *addresses = nullptr;
};

HostLookup::HostLookup(const CupsLibrary &cups, const QByteArray &host, int port)
    : m_cups(cups)
    , m_state(std::make_shared<State>())
{
    // The library outlives every thread: it is never unloaded.
    std::thread([&cups, state = m_state, host, service = QByteArray::number(port)] {
        http_addrlist_t *found
            = cups.httpAddrGetList(host.constData(), AF_UNSPEC, service.constData());
        // Locked only after the lookup, so that the destructor never waits for a slow name server.
        const std::lock_guard lock(state->mutex);
        if (state->wanted)
            state->addresses = found;
        else
            cups.httpAddrFreeList(found);
        state->done = true;
        state->ended.notify_all();
    }).detach();
}

HostLookup::~HostLookup()
{
    const std::lock_guard lock(m_state->mutex);
    m_state->wanted = false;
    if (m_state->addresses)
        m_cups.httpAddrFreeList(m_state->addresses);
    m_state->addresses = nullptr;
}

bool HostLookup::wait(std::chrono::milliseconds limit, const std::function<bool()> &giveUp,
                      std::chrono::milliseconds pollInterval)
{
    const QDeadlineTimer deadline(limit, Qt::PreciseTimer);
    std::unique_lock lock(m_state->mutex);
    // giveUp() runs with the mutex held, so it must not call addresses(). A limit of 600 ms polled
    // every 250 waits 250, 250, then 100.
    while (!m_state->done && !deadline.hasExpired() && !giveUp()) {
        const auto slice = std::min(pollInterval,
                                    std::chrono::duration_cast<std::chrono::milliseconds>(
                                        deadline.remainingTimeAsDuration()));
        m_state->ended.wait_for(lock, slice);
    }
    return m_state->done;
}

http_addrlist_t *HostLookup::addresses() const
{
    const std::lock_guard lock(m_state->mutex);
    // Still owned by this object: the list is valid only while the HostLookup lives.
    return m_state->addresses;
}
