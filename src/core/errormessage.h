#pragma once

#include <QString>

// An error message as the error box shows it: a full stop is added unless the
// text ends in a character that sorts before or at one (".", "!", ")", ...).
QString withFullStop(const QString &message);
