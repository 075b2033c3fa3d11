#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

// A short status for a screen reader: what happened and what to press. Qt
// 6.4 has no announcement event, and what a screen reader (Orca) says
// reliably is the control that takes the focus: its name, role, value and
// description. So the status is a control's description until another
// control takes the focus, and the control takes the focus, or, if it has it,
// takes it anew as a new accessible object: a screen reader says an object
// once however often it is focused.
//
// Only while an assistive technology listens: a sighted keyboard user's
// focus stays where the windows put it, and no accessible object is made
// for nobody.
class SpokenStatus : public QObject
{
public:
    explicit SpokenStatus(QObject *parent = nullptr);

    // Whether an assistive technology listens: QAccessible::isActive(), or
    // what a test on a platform without accessibility says in its place.
    static bool listening();
    static void setListeningForTesting(std::optional<bool> listening);

    // While listening: control takes the focus, or anew, described by status
    // until another control takes the focus.
    void say(QWidget *control, const QString &status);
    // Described by status until another control takes the focus, for a
    // control that has or is to have it anyway.
    void describeUntilFocusMovesOn(QWidget *control, const QString &status);

    // The focus to control; one that has it already is presented anew while
    // listening.
    static void focusAnew(QWidget *control);

private:
    void focusChanged(QWidget *old, QWidget *now);
    void restore();

    QPointer<QWidget> m_control;
    QString m_ownDescription;
};
