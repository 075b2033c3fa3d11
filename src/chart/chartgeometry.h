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
inline constexpr QRgb PanelColor = 0xFFFFFF;
// A raised bevel as the desktop draws one: white light, grey shade.
inline constexpr QRgb BevelLightColor = 0xFFFFFF;
inline constexpr QRgb BevelDarkColor = 0xA0A0A0;
inline constexpr QRgb OutlineColor = 0x000000;
inline constexpr QRgb TitleColor = 0x0000FF;
inline constexpr QRgb LeftWallColor = 0xFFFF80;
inline constexpr QRgb FloorColor = 0xFFFFFF;
inline constexpr QRgb MarkBoxColor = 0xFFFF80;
inline constexpr QRgb MarkTextColor = 0x000000;
inline constexpr QRgb MarkLineColor = 0xFFFFFF;
inline constexpr QRgb LegendColor = 0xFFFFFF;
inline constexpr QRgb LegendTextColor = 0x000000;
inline constexpr QRgb LegendShadowColor = 0x000000;
inline constexpr QRgb RubberBandColor = 0x000000;
// The keyboard focus: a dotted frame just inside the bevel.
inline constexpr int FocusInset = 2;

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

// Where values are drawn: the visible ranges across the front of the 3D box,
// which is drawn 2 % larger about the plot area's centre.
struct ValueMapping
{
    ValueRange x; // x.min on the front's left edge, x.max on its right edge
    ValueRange y; // y.min on its bottom edge, y.max on its top edge
    QRect front; // before the 3D zoom
    QPointF zoomCentre;

    double xToPixel(double value) const;
    double yToPixel(double value) const;
    double pixelToX(double px) const;
    double pixelToY(double py) const;
};

// Everything the chart draws, in integer pixels of an area whose top left
// corner is (0, 0). Rectangles follow QPainter::drawRect(): a 1-px outline of
// QRect(x, y, w, h) lies on columns x and x + w and rows y and y + h, and so
// do the vertices of the polygons.
struct ChartGeometry
{
    // The 3D box as drawn, 2 % larger than the plot area it stands in.
    struct Box
    {
        QRect plot; // a zoom drag may start in here as well as on the box
        QRect face; // the front face, open: the bars stand in it
        QPolygon backWall;
        QPolygon leftWall;
        QPolygon floor;
        QPolygon outline; // what the box covers; bars are clipped to it
    };

    struct Bar
    {
        QRect front; // height 0 for a zero score
        QPolygon side;
        QPolygon top;
        QColor frontColor;
        QColor sideColor;
        QColor topColor;
        bool visible = true; // zoomed in, a bar may lie outside the box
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
        QColor color;
    };

    struct Legend
    {
        QRect frame;
        QRect shadow;
        QList<LegendRow> rows;
    };

    QRect panel;
    QRect title;
    Box box;
    std::optional<Legend> legend; // none while there are no bars
    QList<Bar> bars;
    QList<Mark> marks;
    ValueMapping mapping;
    bool clipped = false; // zoomed or panned: bars may reach beyond the box
};

// points in ascending X, as a BarSeries keeps them.
ChartGeometry computeChartGeometry(const QSize &size, const QList<BarPoint> &points,
                                   const ChartView &view = {});
