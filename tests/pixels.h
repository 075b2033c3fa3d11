#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cmath>

// Measures on rendered windows, and keys as a keyboard sends them.

// The contrast ratio of two colours as accessibility guidelines define it,
// from 1 (the same) to 21 (black on white).
inline double contrastRatio(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &colour) {
        const auto linear = [](double c) {
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
            + 0.0722 * linear(colour.blueF());
    };
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The window as it is drawn, in its own pixels.
inline QImage rendered(QWidget &window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The rectangle of a control in its window's pixels.
inline QRect rectIn(const QWidget &window, const QWidget &control)
{
    return {control.mapTo(&window, QPoint()), control.size()};
}

inline int pixelsOf(const QImage &image, const QRect &area, QColor colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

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
