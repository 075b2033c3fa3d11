#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cmath>

// Measures on rendered windows, charts and pages.

// The contrast ratio of two colours as accessibility guidelines define it,
// from 1 (the same) to 21 (black on white).
inline double contrastRatio(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &color) {
        const auto linear = [](double c) {
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF())
            + 0.0722 * linear(color.blueF());
    };
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The window as it is drawn, in its own pixels.
inline QImage rendered(QWidget &window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The rectangle of a control in its window's pixels.
inline QRect rectIn(const QWidget &window, const QWidget &control)
{
    return {control.mapTo(&window, QPoint()), control.size()};
}

// The pixels of area, as far as it lies in the image, for which is(pixel).
template<typename Predicate> int countPixels(const QImage &image, const QRect &area, Predicate is)
{
    int count = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += is(image.pixel(x, y));
    }
    return count;
}

// The pixels of area in exactly this colour.
inline int pixelsOf(const QImage &image, const QRect &area, const QColor &color)
{
    return countPixels(image, area, [rgb = color.rgb()](QRgb pixel) { return pixel == rgb; });
}

// Within tolerance of colour in each channel: a colour as antialiasing, a
// style's shading or the way through a print system leave it.
inline bool isNear(QRgb pixel, QRgb color, int tolerance = 40)
{
    return qAbs(qRed(pixel) - qRed(color)) <= tolerance
        && qAbs(qGreen(pixel) - qGreen(color)) <= tolerance
        && qAbs(qBlue(pixel) - qBlue(color)) <= tolerance;
}

inline int pixelsNear(const QImage &image, const QRect &area, const QColor &color)
{
    return countPixels(image, area, [rgb = color.rgb()](QRgb pixel) { return isNear(pixel, rgb); });
}

// Nearer black than white: text and lines, on the screen or on paper.
inline bool isInk(QRgb pixel)
{
    constexpr int InkLevel = 128;
    return qGray(pixel) < InkLevel;
}

inline int inkPixels(const QImage &image, const QRect &area)
{
    return countPixels(image, area, isInk);
}
