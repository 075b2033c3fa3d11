#pragma once

#include <QString>
#include <QStringView>

// Where the system has neither the face a layout is measured in nor a
// stand-in for it, registers a font file that comes with the program, under
// the file's own family, which must be one of the stand-ins: pixelFont()
// then finds it as it finds an installed one, and no other name is put in
// for any face. Returns whether the file was registered.
bool provideFace(QStringView family, const QString &fontFile);
