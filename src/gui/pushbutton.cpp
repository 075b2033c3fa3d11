#include "pushbutton.h"

#include <QKeyEvent>

void PushButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Select:
        if (event->isAutoRepeat()) {
            // Taken, so that it does not reach the window either.
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QPushButton::keyPressEvent(event);
}
