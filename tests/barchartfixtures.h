#pragma once

// For the chart widget's tests: what it shows, and mouse drags on it.

#include "barchart.h"
#include "chartfixtures.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

// What the widget shows, its rubber band included.
inline QImage render(const BarChart &chart)
{
    QImage image(chart.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    chart.draw(painter, chart.rect());
    return image;
}

// Press, move halfway, move to the end, release.
inline void drag(QWidget *widget, Qt::MouseButton button, QPoint from, QPoint to)
{
    QTest::mousePress(widget, button, {}, from);
    QTest::mouseMove(widget, (from + to) / 2);
    QTest::mouseMove(widget, to);
    QTest::mouseRelease(widget, button, {}, to);
}
