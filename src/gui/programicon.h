#pragma once

#include <QIcon>

// The program's icon at every size it comes in: the 16 and 32 pixel pictures
// are drawn pixel by pixel for their size (those of proftest.ico), which the
// large picture shrunk would blur; the larger ones are for the task switcher
// and high-DPI screens.
QIcon programIcon();
