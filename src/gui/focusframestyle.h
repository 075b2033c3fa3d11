#pragma once

#include <QProxyStyle>

// The application's style, with the keyboard focus of buttons and track bars
// drawn as a frame that stands out, by 3 : 1 at least, from the window
// behind the control and from a button's face: black or white, or a ring of
// each where neither stands out from both. (The styles draw focus in a
// shade of their highlight colour, which all but vanishes on the teal of the
// questionnaire, and turn the track bar's ticks into that shade too.)
class FocusFrameStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // One instance for all the windows' controls, owned by the application.
    static QStyle *instance();

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override;

private:
    explicit FocusFrameStyle(const QString &baseStyle);
};
