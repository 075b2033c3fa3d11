#include "windowstyle.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// The faces asked for in place of each of the layouts' own, in order; a font
// names the first that is installed, alone, so that it resolves on its first
// family and no fallback fonts are looked up for it. The general fallbacks
// are too wide for the buttons.
struct Faces
{
    QStringView family;
    std::array<QStringView, 2> candidates;
};
constexpr Faces FaceTable[] = {
    // MS Sans Serif is a bitmap face wherever it is installed (Windows'
    // sserife.fon): a few sizes only, none of them the layouts' 11, 17 and
    // 24 pixels. Microsoft Sans Serif, on every Windows since 2000, is its
    // scalable twin; Liberation Sans has its widths.
    {SansSerifFamily, {u"Microsoft Sans Serif", u"Liberation Sans"}},
    {MemoFamily, {MemoFamily, u"URW Bookman"}},
    {ArialFamily, {ArialFamily, u"Liberation Sans"}},
};

bool installed(QStringView family)
{
    // A family that several foundries provide is listed as "Family [Foundry]".
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.begin(), families.end(), [family](const QString &listed) {
        return listed.startsWith(family, Qt::CaseInsensitive)
            && (listed.size() == family.size()
                || QStringView(listed).sliced(family.size()).startsWith(u" ["));
    });
}

const Faces *facesOf(QStringView family)
{
    const auto found
        = std::find_if(std::begin(FaceTable), std::end(FaceTable),
                       [family](const Faces &entry) { return entry.family == family; });
    return found == std::end(FaceTable) ? nullptr : found;
}

// The families a font of one of the layouts' faces asks for: the first
// candidate installed or, where none is, all of them in order.
QStringList familiesFor(QStringView family)
{
    const Faces *faces = facesOf(family);
    if (!faces)
        return {family.toString()};
    for (const QStringView candidate : faces->candidates) {
        if (installed(candidate))
            return {candidate.toString()};
    }
    QStringList all;
    for (const QStringView candidate : faces->candidates)
        all.append(candidate.toString());
    return all;
}

} // namespace

QFont pixelFont(QStringView family, int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies(familiesFor(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

bool hasFaceFor(QStringView family)
{
    const Faces *faces = facesOf(family);
    if (!faces)
        return installed(family);
    return std::any_of(faces->candidates.begin(), faces->candidates.end(), installed);
}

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
