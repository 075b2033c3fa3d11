#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class QScrollArea;

// The frame rectangle that a window designed at `frame` takes on a screen
// whose available area is `available`: the design where it fits; otherwise
// moved, and where need be shrunk, into the available area.
QRect fitIntoArea(const QRect &frame, const QRect &available);

// A top-level window whose controls stand at fixed positions on a canvas of
// the design's client size. The window opens at the design's position and
// size where the screen holds them, and inside the screen's available area
// where it does not; whenever the window is smaller than the canvas, the
// canvas scrolls, so that every control can still be reached.
class FixedLayoutWindow : public QWidget
{
    Q_OBJECT

public:
    explicit FixedLayoutWindow(QPoint framePosition, QSize clientSize, QWidget *parent = nullptr);

protected:
    // The parent of the window's controls.
    QWidget *canvas() const { return m_canvas; }

    void resizeEvent(QResizeEvent *event) override;

private:
    void scrollWhereTooSmall(QSize clientSize);
    void showScrollBarsWhereNeeded(QSize clientSize);

    QWidget *m_canvas = nullptr;
    QScrollArea *m_scrollArea = nullptr;
};
