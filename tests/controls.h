#pragma once

#include <QLatin1StringView>
#include <QWidget>

// The control of a window by its object name, as the windows name them; a
// missing one ends the test at once.
template<typename Widget = QWidget> Widget *control(QWidget &window, const char *name)
{
    auto *widget = window.findChild<Widget *>(QLatin1StringView(name));
    if (!widget)
        qFatal("%s has no control %s", qPrintable(window.objectName()), name);
    return widget;
}
