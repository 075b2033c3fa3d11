/*
 * Filters the whole application's events to remember the latest two distinct mouse presses on
 * widgets, and whether the pointer has strayed since the latest. It consumes no event itself.
 */
#include "mousepresses.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

#include <cmath>

MousePresses &MousePresses::instance()
{
    // The application owns the watch; the QPointer turns null on its deletion, so a later call
    // makes a new one.
    static QPointer<MousePresses> watch;
    if (!watch) {
        watch = new MousePresses(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watch);
    }
    return *watch;
}

MousePresses::MousePresses(QObject *parent)
    : QObject(parent)
{
}

// A press reaches the window, then the control under the mouse, then its
// parents while none takes it: each the same press.
bool MousePresses::isNewPress(const QMouseEvent *event) const
{
    if (event->timestamp() != 0)
        return event->timestamp() != m_current.timestamp
            || event->globalPosition() != m_current.globalPosition;
    // Without a timestamp the event's address decides; the stored pointer is compared, not
    // dereferenced.
    return event != m_currentEvent;
}

bool MousePresses::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseMove) {
        const auto *move = static_cast<QMouseEvent *>(event);
        // Each axis counts alone: with a distance of 5, an offset of (5, 5) is still near and (6,
        // 0) is away. Coming back does not undo it.
        const QPointF offset = move->globalPosition() - m_current.globalPosition;
        const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
        if (std::abs(offset.x()) > distance || std::abs(offset.y()) > distance)
            m_current.movedAway = true;
    } else if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
               && watched->isWidgetType()) {
        const auto *press = static_cast<QMouseEvent *>(event);
        // A repeated delivery must not shift the records, or m_previous would become a copy of the
        // same press.
        if (isNewPress(press)) {
            m_previous = m_current;
            m_current = {static_cast<QWidget *>(watched), press->button(), press->timestamp(),
                         press->globalPosition(), false};
            m_currentEvent = event;
        }
    }
    return QObject::eventFilter(watched, event);
}
