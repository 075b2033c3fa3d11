#include "spokenstatus.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

namespace {

std::optional<bool> listeningForTesting;

} // namespace

SpokenStatus::SpokenStatus(QObject *parent)
    : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, &SpokenStatus::focusChanged);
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
    describeUntilFocusMovesOn(control, status);
    focusAnew(control);
}

void SpokenStatus::describeUntilFocusMovesOn(QWidget *control, const QString &status)
{
    if (m_control != control) {
        restore();
        m_control = control;
        m_ownDescription = control->accessibleDescription();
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

void SpokenStatus::focusChanged(QWidget *, QWidget *now)
{
    // Another control has the focus: the status is said, or was not wanted.
    // None has it while the window is inactive or hidden, and the focus
    // comes back to the control with the status.
    if (now && now != m_control)
        restore();
}

void SpokenStatus::restore()
{
    if (!m_control)
        return;
    m_control->setAccessibleDescription(m_ownDescription);
    m_control = nullptr;
}
