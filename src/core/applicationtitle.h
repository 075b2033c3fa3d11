#pragma once

#include <QString>

// The program's title, derived from its file name: no folder, nothing from
// the first full stop on, the first character as it stands and the rest in
// lower case ("C:/bin/PROFTEST.EXE" gives "Proftest", "proftest" stays
// "proftest").
QString applicationTitle(const QString &programPath);
