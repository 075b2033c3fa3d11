#include "windowstyle.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Faces of the same widths as the layouts' own, for where those are missing:
// the general fallback for the sans serif face is too wide for the buttons.
struct StandIn
{
    QStringView face;
    QStringView standIn;
};
constexpr StandIn StandIns[] = {
    {SansSerifFamily, u"Liberation Sans"},
    {MemoFamily, u"URW Bookman"},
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

// The families a font of one of the layouts' faces asks for: the face or,
// where it is missing, its stand-in, alone, so that the font resolves on its
// first family and no fallback fonts are looked up for it; both, in this
// order, where neither is installed.
QStringList familiesFor(QStringView family)
{
    for (const StandIn &entry : StandIns) {
        if (entry.face != family)
            continue;
        for (const QStringView candidate : {entry.face, entry.standIn}) {
            if (installed(candidate))
                return {candidate.toString()};
        }
        return {entry.face.toString(), entry.standIn.toString()};
    }
    return {family.toString()};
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

void setDesignColour(QPalette &palette, QPalette::ColorRole role, QRgb colour)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, role, QColor::fromRgb(colour));
}
