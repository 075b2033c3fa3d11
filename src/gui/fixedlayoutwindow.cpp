#include "fixedlayoutwindow.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Title bar and borders, as the layouts were designed with; the real ones
// are known only once the window manager has framed the window. Windows 10
// and 11 frame a window more thickly: a 31-pixel title bar and 8-pixel
// borders, most of them invisible (SM_CYCAPTION 23, SM_CXSIZEFRAME and
// SM_CXPADDEDBORDER 4 each), at 96 dpi, and as many device-independent
// pixels at any scale. Fitted with the design's frame, a window too tall for
// the screen (the results window at 150 % on 1920 x 1080) would, restored,
// pass the work area's bottom by 12 of them.
#ifdef Q_OS_WIN
constexpr QSize DesignFrameExtra{16, 39};
#else
constexpr QSize DesignFrameExtra{8, 27};
#endif

} // namespace

QRect fitIntoArea(const QRect &frame, const QRect &available)
{
    const QSize size = frame.size().boundedTo(available.size());
    const int x = std::clamp(frame.x(), available.left(), available.right() + 1 - size.width());
    const int y = std::clamp(frame.y(), available.top(), available.bottom() + 1 - size.height());
    return {QPoint(x, y), size};
}

FixedLayoutWindow::FixedLayoutWindow(QPoint framePosition, QSize clientSize, QWidget *parent)
    : QWidget(parent)
    , m_canvas(new QWidget(this))
{
    m_canvas->setObjectName(u"canvas"_s);
    m_canvas->setGeometry({QPoint(), clientSize});

    const QRect frame = fitIntoArea({framePosition, clientSize + DesignFrameExtra},
                                    screen()->availableGeometry());
    move(frame.topLeft());
    resize(frame.size() - DesignFrameExtra);
    scrollWhereTooSmall(size());
}

void FixedLayoutWindow::resizeEvent(QResizeEvent *event)
{
    scrollWhereTooSmall(event->size());
    if (m_scrollArea) {
        showScrollBarsWhereNeeded(event->size());
        m_scrollArea->setGeometry(rect());
    }
    QWidget::resizeEvent(event);
}

void FixedLayoutWindow::showScrollBarsWhereNeeded(QSize clientSize)
{
    // Each bar exactly where the canvas passes the client area, the other
    // bar's room counted. Left to the scroll area ("as needed"), bars shown
    // for a smaller window can stay when it grows to hold the canvas, with
    // nothing to scroll, and hide the canvas's last pixels (the results
    // window maximised at 150 % on 1920 x 1080).
    const QSize canvas = m_canvas->size();
    const int extent
        = m_scrollArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scrollArea);
    bool vertical = clientSize.height() < canvas.height();
    const bool horizontal = clientSize.width() - (vertical ? extent : 0) < canvas.width();
    vertical = clientSize.height() - (horizontal ? extent : 0) < canvas.height();
    m_scrollArea->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn
                                                      : Qt::ScrollBarAlwaysOff);
    m_scrollArea->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                          : Qt::ScrollBarAlwaysOff);
}

void FixedLayoutWindow::scrollWhereTooSmall(QSize clientSize)
{
    if (m_scrollArea || m_canvas->size().boundedTo(clientSize) == m_canvas->size())
        return;

    // Made only when needed: a window that holds its design has no scroll
    // area to build at start-up, and looks exactly as designed.
    QWidget *focused = focusWidget();
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(u"scrollArea"_s);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    // The window's own background shows through, as without scrolling.
    m_scrollArea->setAutoFillBackground(false);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_scrollArea->setGeometry(rect());
    m_scrollArea->setWidget(m_canvas);
    m_scrollArea->show();
    // Moving the canvas takes the focus from its controls; it goes back.
    if (focused)
        focused->setFocus();

    // The scroll area brings a control into sight when Tab reaches it; the
    // focus can also move by a click, a mnemonic or the program. The focus
    // that a window takes as it opens or is activated again stays where the
    // window shows it: a window opens at its top left, where reading begins.
    connect(qApp, &QApplication::focusChanged, m_scrollArea, [this](QWidget *old, QWidget *now) {
        if (now && m_canvas->isAncestorOf(now) && old && old->window() == this)
            m_scrollArea->ensureWidgetVisible(now, 0, 0);
    });
    if (focused && m_canvas->isAncestorOf(focused))
        m_scrollArea->ensureWidgetVisible(focused, 0, 0);
}
