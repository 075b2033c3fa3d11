#pragma once

#include <QStringList>

// What the system lacks of the faces the layouts ask for, one line for each
// package that would bring them; empty when nothing is missing. Without a
// face every letter comes out as a box, and nothing on screen says why.
QStringList missingFaceLines();
