#pragma once

#include "barseries.h"
#include "chartgeometry.h"

class QPainter;

// Paints the whole chart (panel, title, 3D box, bars, marks, legend) into
// area, in logical pixels at 96 dpi; the painter's transform scales it for
// other devices.
void drawChart(QPainter &painter, const QRect &area, const QList<BarPoint> &points,
               const ChartView &view = {});

// The same from a geometry computed for area's size.
void drawChart(QPainter &painter, const QRect &area, const ChartGeometry &geometry);
