#include "focusframestyle.h"

#include "windowstyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionSlider>
#include <QWidget>

namespace {

constexpr int FrameWidth = 2;

QColor frameColor(const QWidget *widget, const QStyleOption *option)
{
    // The colour the control stands on is its parent's.
    const QWidget *behind = widget && widget->parentWidget() ? widget->parentWidget() : widget;
    const QColor background = behind ? behind->palette().color(QPalette::Window)
                                     : option->palette.color(QPalette::Window);
    // Below this luminance white contrasts more than black does.
    constexpr double EvenContrast = 0.1791;
    return relativeLuminance(background.rgb()) < EvenContrast ? QColor(Qt::white)
                                                              : QColor(Qt::black);
}

void drawFocusFrame(QPainter *painter, const QStyleOption *option, const QWidget *widget)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QRect outer = option->rect;
    const QColor color = frameColor(widget, option);
    painter->fillRect(outer.x(), outer.y(), outer.width(), FrameWidth, color);
    painter->fillRect(outer.x(), outer.bottom() - FrameWidth + 1, outer.width(), FrameWidth, color);
    painter->fillRect(outer.x(), outer.y(), FrameWidth, outer.height(), color);
    painter->fillRect(outer.right() - FrameWidth + 1, outer.y(), FrameWidth, outer.height(), color);
    painter->restore();
}

} // namespace

FocusFrameStyle::FocusFrameStyle(const QString &baseStyle)
    : QProxyStyle(baseStyle)
{
}

QStyle *FocusFrameStyle::instance()
{
    static QPointer<FocusFrameStyle> style;
    if (!style) {
        style = new FocusFrameStyle(QApplication::style()->name());
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption *option,
                                  QPainter *painter, const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && (option->state & State_HasFocus))
        drawFocusFrame(painter, option, widget);
}

void FocusFrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                         QPainter *painter, const QWidget *widget) const
{
    const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_Slider || !slider || !(option->state & State_HasFocus)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Drawn as without focus, so that the ticks keep their colour.
    QStyleOptionSlider unfocused(*slider);
    unfocused.state &= ~State_HasFocus;
    QProxyStyle::drawComplexControl(control, &unfocused, painter, widget);
    drawFocusFrame(painter, option, widget);
}
