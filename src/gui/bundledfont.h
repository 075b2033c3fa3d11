#pragma once

#include <QString>

// Where the system lacks a face that a layout is measured in, makes it
// available under its name from a font file that comes with the program.
// Returns whether the file was registered; a family the system has is left
// alone.
bool provideFamily(const QString &family, const QString &fontFile);
