#include "bundledfont.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

bool provideFamily(const QString &family, const QString &fontFile)
{
    if (QFontDatabase::hasFamily(family))
        return false;
    const int id = QFontDatabase::addApplicationFont(fontFile);
    if (id < 0)
        return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        QFontDatabase::removeApplicationFont(id);
        return false;
    }
    QFont::insertSubstitution(family, families.constFirst());
    return true;
}
