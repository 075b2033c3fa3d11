#pragma once

// For the chart's tests: bars of chosen scores, the chart rendered, and
// where a rectangle's outline lies.

#include "categorypoints.h"
#include "chartpainter.h"
#include "scorelists.h"

#include <QImage>
#include <QList>
#include <QPainter>

// The program's bars for these scores: categories 1, 2, ... in order.
inline QList<BarPoint> pointsScoring(const QList<int> &scores)
{
    return categoryPoints(scoresOf(scores)).first(scores.size());
}

// Everything the chart paints, on magenta that shows wherever it paints
// nothing.
inline QImage render(const QSize &size, const QList<BarPoint> &points)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    drawChart(painter, QRect(QPoint(0, 0), size), points);
    return image;
}

// The column and row that a rectangle's 1-px outline ends on (QPainter's
// drawRect() draws QRect(x, y, w, h) on x + w and y + h).
inline int rightLine(const QRect &r)
{
    return r.left() + r.width();
}

inline int bottomLine(const QRect &r)
{
    return r.top() + r.height();
}

inline double centreX(const QRect &r)
{
    return r.left() + r.width() / 2.0;
}
