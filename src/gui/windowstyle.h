#pragma once

#include <QFont>
#include <QPalette>
#include <QRgb>
#include <QStringView>

// The classic named colours the windows are designed in.
inline constexpr QRgb clBackground = 0xFF008080; // the classic desktop colour
inline constexpr QRgb clInfoBk = 0xFFFFFFE1;
inline constexpr QRgb clWindow = 0xFFFFFFFF;
inline constexpr QRgb clWindowText = 0xFF000000;
inline constexpr QRgb clMenuText = 0xFF000000;
inline constexpr QRgb clFuchsia = 0xFFFF00FF;
inline constexpr QRgb clBlue = 0xFF0000FF;

inline constexpr QStringView SansSerifFamily = u"MS Sans Serif";
// The face of the questionnaire's text, which comes with office suites rather
// than with Windows.
inline constexpr QStringView MemoFamily = u"Bookman Old Style";

// A font of the given family whose characters are pixelSize pixels high,
// so that the fixed layouts hold on any screen resolution. Where the family
// is missing, the font falls back to a face of the same widths.
QFont pixelFont(QStringView family, int pixelSize, bool bold = false);

// Sets a colour of the fixed design for an enabled control, in the active
// and inactive windows alike; a disabled control keeps the style's greyed
// colours, so that it looks disabled.
void setDesignColour(QPalette &palette, QPalette::ColorRole role, QRgb colour);
