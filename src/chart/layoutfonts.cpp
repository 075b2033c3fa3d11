#include "layoutfonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <array>
#include <iterator>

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
