#include "windowstyle.h"

QFont pixelFont(QStringView family, int pixelSize, bool bold)
{
    QFont font(family.toString());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
