#pragma once

#include "focusframestyle.h"
#include "pushbutton.h"
#include "windowstyle.h"

#include <QLatin1StringView>
#include <QPalette>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QWidget>

// Helpers for the windows' fixed layouts.

// Names a control as the window knows it and puts it at its place.
template<typename Widget> Widget *place(Widget *widget, const char *name, const QRect &rect)
{
    widget->setObjectName(QLatin1StringView(name));
    widget->setGeometry(rect);
    return widget;
}

// A push button at its place, its caption in the design's colour, its focus
// clearly drawn; Enter presses it when it has the focus, as Space does.
inline QPushButton *button(QWidget *parent, const char *name, const QRect &rect,
                           const QString &text, QRgb captionColor)
{
    auto *result = place(new PushButton(text, parent), name, rect);
    result->setCaptionColor(captionColor);
    result->setAutoDefault(true);
    result->setStyle(FocusFrameStyle::instance());
    return result;
}

// Gives a control a colour of the design (see setDesignColor()).
inline void setColor(QWidget *widget, QPalette::ColorRole role, QRgb color)
{
    QPalette palette = widget->palette();
    setDesignColor(palette, role, color);
    widget->setPalette(palette);
}
