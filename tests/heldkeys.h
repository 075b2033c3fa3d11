#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

// Keys as a keyboard sends them while they are held.

// How the window system reports the repeats of a held key: flagged as
// repeats, or, as X11 often does, as plain releases and presses that share
// one timestamp.
enum class Repeats {
    Flagged,
    Unflagged,
};

// A key held down for a while: the press, then the auto-repeated releases and
// presses that the keyboard sends while it is held, then the release.
inline void holdKey(QWidget *widget, Qt::Key key, int repeats, Repeats how = Repeats::Flagged)
{
    const QString text = key == Qt::Key_Space ? QString(u' ')
        : key == Qt::Key_Return               ? QString(u'\r')
                                              : QString();
    // The window system's clock, in milliseconds; it only goes forward.
    static quint64 clock = 1000;
    const bool flagged = how == Repeats::Flagged;
    const auto send = [&](QEvent::Type type, bool autoRepeat) {
        QKeyEvent event(type, key, Qt::NoModifier, text, autoRepeat);
        if (!flagged)
            event.setTimestamp(clock);
        QCoreApplication::sendEvent(widget, &event);
    };
    send(QEvent::KeyPress, false);
    clock += 500; // the keyboard's delay before it repeats
    for (int i = 0; i < repeats; ++i) {
        send(QEvent::KeyRelease, flagged);
        send(QEvent::KeyPress, flagged);
        clock += 33;
    }
    send(QEvent::KeyRelease, false);
    clock += 200;
}
