#include "pushbutton.h"

#include "windowstyle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimerEvent>

#include <cmath>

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

void PushButton::keyPressEvent(QKeyEvent *event)
{
    if (pressesButton(event->key()) && m_keyRepeat.isRepeat(event)) {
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
    m_keyRepeat.released(event);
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

// A pupil double-clicks a button as they would an icon. The second press of
// a double click, as the desktop reports one, belongs to the first when that
// was a click of this button; the press right after it, at the same place
// within the interval, is the third of a triple click. Any other press is a
// press of its own: a click on another control or a move away comes between.
// Clicks without a timestamp (made by a program) each count.
bool PushButton::secondOfDoubleClick(const QMouseEvent *event) const
{
    const MousePresses::Press &before = m_presses->previous();
    return m_hasClicked && event->button() == Qt::LeftButton && event->timestamp() != 0
        && before.target == this && before.button == Qt::LeftButton
        && before.timestamp == m_clickPressTime;
}

bool PushButton::thirdOfTripleClick(const QMouseEvent *event) const
{
    const MousePresses::Press &before = m_presses->previous();
    if (!m_hasSecondPress || event->button() != Qt::LeftButton || event->timestamp() == 0
        || before.target != this || before.button != Qt::LeftButton
        || before.timestamp != m_secondPressTime || before.movedAway)
        return false;
    const QStyleHints *hints = QGuiApplication::styleHints();
    const QPointF offset = event->globalPosition() - before.globalPosition;
    const int distance = hints->mouseDoubleClickDistance();
    return event->timestamp() - before.timestamp
        < static_cast<quint64>(hints->mouseDoubleClickInterval())
        && std::abs(offset.x()) <= distance && std::abs(offset.y()) <= distance;
}

void PushButton::mousePressEvent(QMouseEvent *event)
{
    const bool third = thirdOfTripleClick(event);
    m_hasSecondPress = false;
    if (third) {
        m_ignoringClick = true;
        event->accept();
        return;
    }
    m_pressTime = event->timestamp();
    QPushButton::mousePressEvent(event);
}

void PushButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click comes as this event alone.
    if (secondOfDoubleClick(event)) {
        m_secondPressTime = event->timestamp();
        m_hasSecondPress = true;
        m_ignoringClick = true;
        event->accept();
        return;
    }
    // A press of its own, whatever the press before it was.
    m_hasSecondPress = false;
    m_pressTime = event->timestamp();
    QPushButton::mousePressEvent(event);
}

void PushButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_ignoringClick && event->button() == Qt::LeftButton) {
        m_ignoringClick = false;
        event->accept();
        return;
    }
    // A press let go outside the button is no click.
    const bool clicks
        = event->button() == Qt::LeftButton && isDown() && hitButton(event->position().toPoint());
    QPushButton::mouseReleaseEvent(event);
    if (clicks && m_pressTime != 0) {
        m_clickPressTime = m_pressTime;
        m_hasClicked = true;
    }
}

void PushButton::setCaptionColor(QRgb color)
{
    m_captionColor = color;
    chooseFace();
}

void PushButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    // The desktop's palette may change while the program runs (a switch to
    // a dark theme), and the caption's size decides the contrast it needs.
    const QEvent::Type type = event->type();
    if (type == QEvent::PaletteChange || type == QEvent::ApplicationPaletteChange
        || type == QEvent::FontChange)
        chooseFace();
}

void PushButton::chooseFace()
{
    if (!m_captionColor || m_choosingFace)
        return;
    m_choosingFace = true;
    const QRgb desktopFace
        = QApplication::palette(this).color(QPalette::Active, QPalette::Button).rgba();
    const QColor face
        = QColor::fromRgba(readableFace(*m_captionColor, desktopFace, requiredContrast(font())));
    QPalette palette = this->palette();
    setDesignColor(palette, QPalette::ButtonText, *m_captionColor);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Button, face);
    // A disabled button looks as the desktop's disabled buttons do.
    if (palette != this->palette())
        setPalette(palette);
    m_choosingFace = false;
}
