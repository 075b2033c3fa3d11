#pragma once

#include <QBasicTimer>
#include <QPushButton>

// A push button that acts once per key press: a held Enter or Space does not
// press it again and again with the key's auto-repeat.
//
// It adds no signals or properties, so it has no meta-object of its own: to
// the style, to screen readers and to lookups by class it is a QPushButton.
class PushButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    bool isRepeat(const QKeyEvent *event) const;
    void finishSpaceRelease();

    // The last release of a key, to recognise a repeat that comes unflagged.
    int m_releasedKey = 0;
    quint64 m_releaseTime = 0;
    // A release of Space waits this long for the press of a repeat.
    QBasicTimer m_spaceRelease;
};
