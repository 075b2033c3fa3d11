#pragma once

#include <QKeyEvent>

// Tells the auto-repeat of a held key from a new press of it.
//
// X11 sends a held key as pairs of a release and a press with one timestamp,
// and Qt flags them as repeats only when it sees both halves at once; no
// person presses a key again within the same millisecond. Synthesised events
// carry no timestamp.
class KeyRepeat
{
public:
    bool isRepeat(const QKeyEvent *press) const
    {
        return press->isAutoRepeat()
            || (press->timestamp() != 0 && press->key() == m_releasedKey
                && press->timestamp() == m_releaseTime);
    }

    // Every release of the keys that matter comes here first.
    void released(const QKeyEvent *release)
    {
        m_releasedKey = release->key();
        m_releaseTime = release->timestamp();
    }

private:
    int m_releasedKey = 0;
    quint64 m_releaseTime = 0;
};
