/*
 * Cuts a title out of a program path.
 */
#include "applicationtitle.h"

QString applicationTitle(const QString &programPath)
{
    const qsizetype slash = programPath.lastIndexOf(u'/');
    const qsizetype backslash = programPath.lastIndexOf(u'\\');
    // Without either separator both are -1, and mid(0) keeps the whole path.
    QString name = programPath.mid(qMax(slash, backslash) + 1);
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    if (!name.isEmpty())
        name = name.left(1) + name.mid(1).toLower();
    return name;
}
