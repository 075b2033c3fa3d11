#pragma once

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
};
