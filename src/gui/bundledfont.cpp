#include "bundledfont.h"

#include "layoutfonts.h"

#include <QFontDatabase>

bool provideFace(QStringView family, const QString &fontFile)
{
    if (hasFaceFor(family))
        return false;
    const int id = QFontDatabase::addApplicationFont(fontFile);
    if (id < 0)
        return false;
    // A file of some other face would only be a fallback, found slowly.
    if (!hasFaceFor(family)) {
        QFontDatabase::removeApplicationFont(id);
        return false;
    }
    return true;
}
