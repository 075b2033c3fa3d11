#include "windowstyle.h"

#include <QFont>

#include <algorithm>
#include <cmath>

double contrastRatio(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb color) {
        const auto linear = [](int channel) {
            const double c = channel / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(color)) + 0.7152 * linear(qGreen(color))
            + 0.0722 * linear(qBlue(color));
    };
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

double requiredContrast(const QFont &font)
{
    // Large text: 18 pt, or 14 pt bold, at 96 dpi.
    constexpr int LargePixels = 24;
    constexpr int LargeBoldPixels = 19;
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * 4 / 3);
    return pixels >= (font.bold() ? LargeBoldPixels : LargePixels) ? 3.0 : 4.5;
}

QRgb readableFace(QRgb caption, QRgb desktopFace, double contrast)
{
    constexpr QRgb ClassicFace = 0xFFF0F0F0;
    // The design's captions are dark on light faces, and styles shade a face
    // lighter here and there: a face darker than the caption would lose it.
    const auto lighter = [caption](QRgb face) {
        return qGray(face) > qGray(caption);
    };
    for (const QRgb face : {desktopFace, ClassicFace}) {
        if (lighter(face) && contrastRatio(caption, face) >= contrast)
            return face;
    }
    return 0xFFFFFFFF;
}

void setDesignColor(QPalette &palette, QPalette::ColorRole role, QRgb color)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, role, QColor::fromRgb(color));
}
