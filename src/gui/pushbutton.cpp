#include "pushbutton.h"

#include <QKeyEvent>
#include <QTimerEvent>

using namespace Qt::StringLiterals;

namespace {

// Far longer than the gap between the two halves of a repeat, far shorter
// than anyone notices.
constexpr int SpaceReleaseWaitMs = 50;

bool pressesButton(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space
        || key == Qt::Key_Select;
}

} // namespace

// X11 sends a held key as pairs of a release and a press with one timestamp,
// and Qt flags them as repeats only when it sees both halves at once; no
// person presses a key again within the same millisecond. Synthesised events
// carry no timestamp.
bool PushButton::isRepeat(const QKeyEvent *event) const
{
    return event->isAutoRepeat()
        || (event->timestamp() != 0 && event->key() == m_releasedKey
            && event->timestamp() == m_releaseTime);
}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    if (pressesButton(event->key()) && isRepeat(event)) {
        // The key is still held: the release before it was half of the repeat.
        m_spaceRelease.stop();
        // Taken, so that it does not reach the window either.
        event->accept();
        return;
    }
    // Any other press comes after a real release, whose click goes first.
    if (m_spaceRelease.isActive())
        finishSpaceRelease();
    QPushButton::keyPressEvent(event);
}

void PushButton::keyReleaseEvent(QKeyEvent *event)
{
    if (!pressesButton(event->key())) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    m_releasedKey = event->key();
    m_releaseTime = event->timestamp();
    // Space clicks on its release, which may turn out to be half of a
    // repeat; a release from the window system waits for the press that
    // would follow it.
    if (event->key() == Qt::Key_Space && event->timestamp() != 0 && isDown()) {
        m_spaceRelease.start(SpaceReleaseWaitMs, this);
        event->accept();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

void PushButton::focusOutEvent(QFocusEvent *event)
{
    // Tab, a click elsewhere: the released Space still clicks, before the
    // focus moves on.
    if (m_spaceRelease.isActive())
        finishSpaceRelease();
    QPushButton::focusOutEvent(event);
}

void PushButton::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_spaceRelease.timerId())
        finishSpaceRelease();
    else
        QPushButton::timerEvent(event);
}

void PushButton::finishSpaceRelease()
{
    m_spaceRelease.stop();
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, u" "_s);
    QPushButton::keyReleaseEvent(&release);
}
