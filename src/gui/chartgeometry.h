#pragma once

// Zoom and pan state of a chart; the default shows everything.
struct ChartView
{
};
