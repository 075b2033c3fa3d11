#include "windowstyle.h"

#include <QStringList>

using namespace Qt::StringLiterals;

QFont pixelFont(QStringView family, int pixelSize, bool bold)
{
    QFont font(family.toString());
    // The general fallback for the sans serif face is too wide for the
    // buttons; the others resolve through the system's own aliases.
    if (family == SansSerifFamily)
        font.setFamilies({family.toString(), u"Liberation Sans"_s});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void setDesignColour(QPalette &palette, QPalette::ColorRole role, QRgb colour)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, role, QColor::fromRgb(colour));
}
