#pragma once

#include "barseries.h"

#include <QColor>
#include <QFont>
#include <QLine>
#include <QList>
#include <QPointF>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QStaticText>
#include <QString>

#include <optional>

// The look of the results chart, in logical pixels at 96 dpi.
namespace ChartLook {
inline constexpr QRgb PanelColour = 0xFFFFFF;
// A raised bevel as the desktop draws one: white light, grey shade.
inline constexpr QRgb BevelLightColour = 0xFFFFFF;
inline constexpr QRgb BevelDarkColour = 0xA0A0A0;
inline constexpr QRgb OutlineColour = 0x000000;
inline constexpr QRgb TitleColour = 0x0000FF;
inline constexpr QRgb LeftWallColour = 0xFFFF80;
inline constexpr QRgb FloorColour = 0xFFFFFF;
inline constexpr QRgb MarkBoxColour = 0xFFFF80;
inline constexpr QRgb MarkTextColour = 0x000000;
inline constexpr QRgb MarkLineColour = 0xFFFFFF;
inline constexpr QRgb LegendColour = 0xFFFFFF;
inline constexpr QRgb LegendTextColour = 0x000000;
inline constexpr QRgb LegendShadowColour = 0x000000;
inline constexpr QRgb RubberBandColour = 0x000000;

inline constexpr int SideDarkening = 128;
inline constexpr int TopDarkening = 64;

inline constexpr double HorizontalMarginPercent = 3;
inline constexpr double VerticalMarginPercent = 4;
inline constexpr int TitleGap = 5;
inline constexpr double DepthPercent = 1.5;
inline constexpr double Zoom3D = 1.02;
inline constexpr double BarWidthPercent = 70;

inline constexpr int MarkArrowLength = 20;
inline constexpr int MarkPaddingX = 3;
inline constexpr int MarkPaddingY = 1;
// Keeps the outermost marks this far inside the plot area.
inline constexpr int MarkClearance = 1;

inline constexpr double LegendTopPercent = 10;
inline constexpr double LegendGapPercent = 3;
inline constexpr int LegendShadow = 3;
inline constexpr int LegendPaddingX = 5;
inline constexpr int LegendPaddingY = 3;
inline constexpr int LegendRowSpacing = 2;
inline constexpr int LegendSquare = 9;
inline constexpr int LegendSquareGap = 5;

// "#,##0.###"
inline constexpr QChar ThousandsSeparator = u',';
inline constexpr QChar DecimalSeparator = u'.';
inline constexpr int FractionDigits = 3;

inline constexpr int TitlePixelSize = 24;
inline constexpr int TextPixelSize = 11; // "Arial" 8 pt at 96 dpi

inline constexpr int DragThreshold = 16;
inline constexpr int ZoomLimit = 10000; // keeps pixel numbers far from overflow

inline constexpr int WidgetWidth = 817;
inline constexpr int WidgetHeight = 393;
} // namespace ChartLook

QFont chartTitleFont();
QFont chartTextFont();

// The score as "#,##0.###": grouped thousands, at most three decimals.
QString formatChartValue(double value);

struct ValueRange
{
    double min = 0;
    double max = 0;

    double span() const { return max - min; }
    friend bool operator==(const ValueRange &, const ValueRange &) = default;
};

// Zoom and pan state of a chart; the default shows everything.
struct ChartView
{
    // Set together by zooming or panning; unset means the automatic ranges.
    std::optional<ValueRange> x;
    std::optional<ValueRange> y;

    bool isAutomatic() const { return !x && !y; }
    friend bool operator==(const ChartView &, const ChartView &) = default;
};

// Everything the chart draws, in integer pixels of an area whose top left
// corner is (0, 0). Rectangles follow QPainter::drawRect(): a 1-px outline of
// QRect(x, y, w, h) lies on columns x and x + w and rows y and y + h, and so
// do the vertices of the polygons.
struct ChartGeometry
{
    struct Bar
    {
        QRect front; // height 0 for a zero score
        QPolygon side;
        QPolygon top;
        QColor frontColour;
        QColor sideColour;
        QColor topColour;
    };

    struct Mark
    {
        QString text;
        QStaticText shaped; // the text, laid out once for all paints
        QPoint anchor; // the bar's end, halfway back
        QLine line; // from the anchor to the box's near edge
        QRect box;
        bool visible = true;
    };

    struct LegendRow
    {
        QRect square;
        QRect text; // the row's text cell, text centred vertically in it
        QString caption;
        QStaticText shaped;
        QColor colour;
    };

    QRect panel;
    QRect title;
    QRect plot; // the 3D box fits in here before the 3D zoom
    QRect front; // front face of the 3D box before the 3D zoom
    int depth = 0; // before the 3D zoom

    // The 3D box as drawn, after the 3D zoom.
    QRect frontFace;
    int drawnDepth = 0;
    QPolygon backWall;
    QPolygon leftWall;
    QPolygon floor;
    QPolygon outline; // what the box covers; bars are clipped to it

    int slotWidth = 0;
    int barWidth = 0; // before the 3D zoom
    int drawnBarWidth = 0; // after it
    QList<Bar> bars;
    QList<Mark> marks;

    bool hasLegend = false;
    QRect legend;
    QRect legendShadow;
    int legendRowHeight = 0;
    QList<LegendRow> legendRows;

    ValueRange xRange; // the visible ranges, front edge to front edge
    ValueRange yRange;
    ValueRange automaticX; // what ChartView{} shows
    ValueRange automaticY;
    bool clipped = false; // zoomed or panned

    // Value to drawn pixel coordinate and back (through the 3D zoom).
    double xToPixel(double x) const;
    double yToPixel(double y) const;
    double pixelToX(double px) const;
    double pixelToY(double py) const;

    QPointF zoomCentre;
};

ChartGeometry computeChartGeometry(const QSize &size, const QList<BarPoint> &points,
                                   const ChartView &view = {});
