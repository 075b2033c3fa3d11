#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class QMouseEvent;

// The application's mouse presses as the window system reports them, in
// every window: which control each went to, and whether the mouse moved
// beyond the double-click distance after it. A control tells by it whether a
// press of its own came right before the one it gets, with nothing between.
class MousePresses : public QObject
{
public:
    struct Press
    {
        QPointer<QWidget> target;
        Qt::MouseButton button = Qt::NoButton;
        quint64 timestamp = 0;
        QPointF globalPosition;
        bool movedAway = false;
    };

    // The one watch of the application, made when first asked for.
    static MousePresses &instance();

    // The press before the one being delivered.
    const Press &previous() const { return m_previous; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MousePresses(QObject *parent);
    bool isNewPress(const QMouseEvent *event) const;

    Press m_previous;
    Press m_current;
    const QEvent *m_currentEvent = nullptr;
};
