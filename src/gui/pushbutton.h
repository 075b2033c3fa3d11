#pragma once

#include "keyrepeat.h"
#include "mousepresses.h"

#include <QBasicTimer>
#include <QPushButton>
#include <QRgb>

#include <optional>

// A push button that acts once per press: a held Enter or Space does not
// press it again and again with the key's auto-repeat, and a double or triple
// click, as the desktop counts them, is one click. Its caption keeps the colour the design gives it
// on a face that keeps it readable, on a dark desktop too.
//
// It adds no signals or properties, so it has no meta-object of its own: to
// the style, to screen readers and to lookups by class it is a QPushButton.
class PushButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

    // The caption's colour in the design.
    void setCaptionColor(QRgb color);

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool secondOfDoubleClick(const QMouseEvent *event) const;
    bool thirdOfTripleClick(const QMouseEvent *event) const;
    void finishSpaceRelease();
    void chooseFace();

    // Watching from the start, so that the first press is known too.
    const MousePresses *m_presses = &MousePresses::instance();
    KeyRepeat m_keyRepeat;
    // When the press of the last click was, and of the press under way.
    quint64 m_clickPressTime = 0;
    quint64 m_pressTime = 0;
    bool m_hasClicked = false;
    // When the second press of the last double click was, taken for the first.
    quint64 m_secondPressTime = 0;
    bool m_hasSecondPress = false;
    // Taking the further clicks of a double or triple click.
    bool m_ignoringClick = false;
    // A release of Space waits this long for the press of a repeat.
    QBasicTimer m_spaceRelease;
    std::optional<QRgb> m_captionColor;
    bool m_choosingFace = false;
};
