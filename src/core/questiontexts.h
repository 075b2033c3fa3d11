#pragma once

#include "questionnaireconstants.h"

#include <QStringView>

#include <array>

// Item n (1..100) is in slot n as "n. statement"; slots 0, 101 and 102 are
// empty.
extern const std::array<QStringView, TableSize> Questions;

// The instructions shown before the first item: lines wrapped by hand to the
// memo's width, each ending in a line break.
extern const QStringView Instructions;
