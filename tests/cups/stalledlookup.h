#pragma once

#include "cupslibrary.h"

#include <condition_variable>
#include <mutex>

// The print server's name lookup as a network gives it that never answers
// (a name server gone quiet), or that knows no such name: while one of these
// lives, every lookup the printing makes through libcups waits until the
// object goes, or finds nothing at once. The machine's resolver cannot be
// made to stall from inside a test, so the lookup is swapped in the loaded
// library's table; nothing else changes.
class StalledLookup
{
public:
    enum class Kind { NeverEnds, UnknownName };

    explicit StalledLookup(Kind kind)
    {
        auto *cups = const_cast<CupsLibrary *>(CupsLibrary::instance());
        m_original = cups->httpAddrGetList;
        cups->httpAddrGetList = kind == Kind::NeverEnds ? &neverEnds : &unknownName;
    }
    ~StalledLookup()
    {
        const_cast<CupsLibrary *>(CupsLibrary::instance())->httpAddrGetList = m_original;
        // The waiting lookups end, finding nothing.
        const std::lock_guard lock(state().mutex);
        ++state().generation;
        state().released.notify_all();
    }
    Q_DISABLE_COPY_MOVE(StalledLookup)

    // Lookups under way now.
    static int waiting()
    {
        const std::lock_guard lock(state().mutex);
        return state().waiting;
    }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable released;
        int generation = 0;
        int waiting = 0;
    };
    // Never destroyed: a lookup may still wait when the process ends.
    static State &state()
    {
        static State *s = new State;
        return *s;
    }
    static http_addrlist_t *neverEnds(const char *, int, const char *)
    {
        std::unique_lock lock(state().mutex);
        const int generation = state().generation;
        ++state().waiting;
        state().released.wait(lock, [generation] { return state().generation != generation; });
        --state().waiting;
        return nullptr;
    }
    static http_addrlist_t *unknownName(const char *, int, const char *) { return nullptr; }

    decltype(CupsLibrary::httpAddrGetList) m_original = nullptr;
};
