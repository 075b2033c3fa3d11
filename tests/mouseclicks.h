#pragma once

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>

// Clicks as the window system reports them, at times of the test's choosing,
// so that the toolkit makes double clicks of them as it does of a user's.

// The double-click interval of the desktop the test runs on.
inline int doubleClickInterval()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

// The mouse moved to `local` in a widget, `afterMs` after the last event.
inline void moveMouse(QWidget *widget, QPoint local, int afterMs)
{
    QWindow *window = widget->window()->windowHandle();
    const int at = QTest::lastMouseTimestamp += afterMs;
    qt_handleMouseEvent(window, widget->mapTo(widget->window(), local), widget->mapToGlobal(local),
                        Qt::NoButton, Qt::NoButton, QEvent::MouseMove, Qt::NoModifier, at);
    QCoreApplication::processEvents();
}

// A left click at `local` in a widget, pressed `afterMs` after the last
// event and let go a millisecond later.
inline void clickAt(QWidget *widget, QPoint local, int afterMs)
{
    QWindow *window = widget->window()->windowHandle();
    const QPoint inWindow = widget->mapTo(widget->window(), local);
    const QPoint global = widget->mapToGlobal(local);
    const int pressed = QTest::lastMouseTimestamp += afterMs;
    qt_handleMouseEvent(window, inWindow, global, Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, pressed);
    const int released = QTest::lastMouseTimestamp += 1;
    qt_handleMouseEvent(window, inWindow, global, Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, released);
    QCoreApplication::processEvents();
}

// Left clicks at the middle of a widget, each `gapMs` after the one before
// by the window system's clock, with `between` run before each further click
// (to wait for what the click began, say); QtTest's own clicks after them are
// not taken for part of them.
inline void clickRepeatedly(QWidget *widget, int clicks, int gapMs,
                            const std::function<void()> &between = {})
{
    QWindow *window = widget->window()->windowHandle();
    const QPoint local = widget->mapTo(widget->window(), widget->rect().center());
    const QPoint global = widget->mapToGlobal(widget->rect().center());
    for (int i = 0; i < clicks; ++i) {
        if (i > 0 && between)
            between();
        const int pressed = QTest::lastMouseTimestamp += i == 0 ? 1 : gapMs;
        qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton,
                            QEvent::MouseButtonPress, Qt::NoModifier, pressed);
        qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton,
                            QEvent::MouseButtonRelease, Qt::NoModifier, pressed + 1);
        QCoreApplication::processEvents();
    }
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval + 1;
}
