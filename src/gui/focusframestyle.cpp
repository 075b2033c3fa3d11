#include "focusframestyle.h"

#include "windowstyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QWidget>

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int FrameWidth = 2;
// What a focus indicator needs against what is next to it (WCAG 2.4.13).
constexpr double RequiredContrast = 3;

// Of black and white, the one that stands out more from all the colours given.
QColor standingOut(std::initializer_list<QColor> colors)
{
    const auto least = [colors](const QColor &frame) {
        double lowest = 21;
        for (const QColor &color : colors)
            lowest = std::min(lowest, contrastRatio(frame.rgb(), color.rgb()));
        return lowest;
    };
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return least(black) >= least(white) ? black : white;
}

struct FrameColors
{
    QColor outer; // against the window around the control
    QColor inner; // against the control's face
};

FrameColors frameColors(const QWidget *widget, const QStyleOption *option, bool hasFace)
{
    // The colour the control stands on is its parent's.
    const QWidget *behind = widget && widget->parentWidget() ? widget->parentWidget() : widget;
    const QColor window = behind ? behind->palette().color(QPalette::Window)
                                 : option->palette.color(QPalette::Window);
    if (!hasFace)
        return {standingOut({window}), standingOut({window})};
    const QColor face = option->palette.color(QPalette::Button);
    // One frame where black or white stands out from both; otherwise a frame
    // of each, the outer against the window, the inner against the face.
    const QColor both = standingOut({window, face});
    if (contrastRatio(both.rgb(), window.rgb()) >= RequiredContrast
        && contrastRatio(both.rgb(), face.rgb()) >= RequiredContrast)
        return {both, both};
    return {standingOut({window}), standingOut({face})};
}

void fillRing(QPainter *painter, const QRect &outer, const QColor &color)
{
    painter->fillRect(outer.x(), outer.y(), outer.width(), FrameWidth, color);
    painter->fillRect(outer.x(), outer.bottom() - FrameWidth + 1, outer.width(), FrameWidth, color);
    painter->fillRect(outer.x(), outer.y(), FrameWidth, outer.height(), color);
    painter->fillRect(outer.right() - FrameWidth + 1, outer.y(), FrameWidth, outer.height(), color);
}

void drawFocusFrame(QPainter *painter, const QStyleOption *option, const QWidget *widget,
                    bool hasFace)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const FrameColors colors = frameColors(widget, option, hasFace);
    fillRing(painter, option->rect, colors.outer);
    if (colors.inner != colors.outer)
        fillRing(painter, option->rect.adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth),
                 colors.inner);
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
        // Built from the style's name, so the proxy gets a base of its own; passing the
        // application's style object would take over its ownership.
        style = new FocusFrameStyle(QApplication::style()->name());
        // QWidget::setStyle() takes no ownership, so the application deletes the style, and the
        // QPointer then turns null.
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption *option,
                                  QPainter *painter, const QWidget *widget) const
{
    if (element != CE_PushButton || !(option->state & State_HasFocus)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Drawn as without focus, whose tint of the face the style adds: the
    // frame is what shows the focus, against the face as it always is.
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (!button) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QStyleOptionButton unfocused(*button);
    unfocused.state &= ~State_HasFocus;
    QProxyStyle::drawControl(element, &unfocused, painter, widget);
    drawFocusFrame(painter, option, widget, true);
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
    // A track bar has no face: it stands on the window.
    drawFocusFrame(painter, option, widget, false);
}
