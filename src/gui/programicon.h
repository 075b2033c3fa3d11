#pragma once

#include <QIcon>

// The program's icon at every size a window's icon is drawn in: the 16 and
// 32 pixel pictures are drawn pixel by pixel for their size (those of
// proftest.ico), which the large picture shrunk would blur; 48, 64 and 128
// are for task switchers and high-DPI screens. Each picture is read when it
// is first asked for, not when the icon is made.
QIcon programIcon();
