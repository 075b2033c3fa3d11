#include "programicon.h"

#include <QString>

QIcon programIcon()
{
    QIcon icon;
    // The sizes are given, so that no picture is read before it is drawn.
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/proftest.png").arg(size), QSize(size, size));
    return icon;
}
