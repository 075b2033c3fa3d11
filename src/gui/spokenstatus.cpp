#include "spokenstatus.h"

#include <QAccessible>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

namespace {

std::optional<bool> listeningForTesting;

} // namespace

SpokenStatus::SpokenStatus(QObject *parent)
    : QObject(parent)
{
}

bool SpokenStatus::listening()
{
    return listeningForTesting.value_or(QAccessible::isActive());
}

void SpokenStatus::setListeningForTesting(std::optional<bool> listening)
{
    listeningForTesting = listening;
}

void SpokenStatus::say(QWidget *control, const QString &status)
{
    if (!listening())
        return;
    describeUntilFocusLeaves(control, status);
    focusAnew(control);
}

void SpokenStatus::describeUntilFocusLeaves(QWidget *control, const QString &status)
{
    if (m_control != control) {
        restore();
        m_control = control;
        m_ownDescription = control->accessibleDescription();
        control->installEventFilter(this);
    }
    control->setAccessibleDescription(status);
}

void SpokenStatus::focusAnew(QWidget *control)
{
    if (!control->hasFocus()) {
        control->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Qt 6.4 keeps a connection for each object it makes and never lets
    // it go: made for every press, they would add up with nobody to hear them.
    if (!listening())
        return;
    QAccessible::deleteAccessibleInterface(
        QAccessible::uniqueId(QAccessible::queryAccessibleInterface(control)));
    QAccessibleEvent focus(control, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

bool SpokenStatus::eventFilter(QObject *watched, QEvent *event)
{
    // The window losing the activation, or a menu opening, takes the focus
    // only for a while: it comes back to the control, with the status.
    if (watched == m_control && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            restore();
    }
    return QObject::eventFilter(watched, event);
}

void SpokenStatus::restore()
{
    if (!m_control)
        return;
    m_control->removeEventFilter(this);
    m_control->setAccessibleDescription(m_ownDescription);
    m_control = nullptr;
}
