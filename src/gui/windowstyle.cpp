#include "windowstyle.h"

#include <QFont>

#include <algorithm>
#include <array>

namespace {

// x^(1/5) by Newton's method, for 0 < x <= 1.
constexpr double fifthRoot(double x)
{
    double root = 1;
    for (int i = 0; i < 200; ++i)
        root = (4 * root + x / (root * root * root * root)) / 5;
    return root;
}

// The sRGB transfer function undone, for each 8-bit channel value, worked out
// by the compiler: the first paint of a focused control needs it, and libm's
// pow would bring its tables into memory at start-up for that alone.
constexpr std::array<double, 256> LinearChannel = [] {
    std::array<double, 256> linear{};
    for (int channel = 0; channel < 256; ++channel) {
        const double c = channel / 255.0;
        if (c <= 0.04045) {
            linear[channel] = c / 12.92;
        } else {
            const double base = (c + 0.055) / 1.055; // base^2.4 = base^2 * (base^2)^(1/5)
            linear[channel] = base * base * fifthRoot(base * base);
        }
    }
    return linear;
}();

} // namespace

double relativeLuminance(QRgb color)
{
    return 0.2126 * LinearChannel[qRed(color)] + 0.7152 * LinearChannel[qGreen(color)]
        + 0.0722 * LinearChannel[qBlue(color)];
}

double contrastRatio(QRgb a, QRgb b)
{
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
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
