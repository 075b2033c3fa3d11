#pragma once

#include <QPalette>
#include <QRgb>

class QFont;

// The classic named colours the windows are designed in.
inline constexpr QRgb clBackground = 0xFF008080; // the classic desktop colour
inline constexpr QRgb clInfoBk = 0xFFFFFFE1;
inline constexpr QRgb clWindow = 0xFFFFFFFF;
inline constexpr QRgb clWindowText = 0xFF000000;
inline constexpr QRgb clMenuText = 0xFF000000;
inline constexpr QRgb clFuchsia = 0xFFFF00FF;
inline constexpr QRgb clBlue = 0xFF0000FF;

// The relative luminance of an sRGB colour, as accessibility guidelines
// define it, from 0 (black) to 1 (white).
double relativeLuminance(QRgb color);

// The contrast ratio of two colours as accessibility guidelines define it,
// from 1 (the same) to 21 (black on white).
double contrastRatio(QRgb a, QRgb b);

// The contrast that text in this font needs to be read: 3:1 for large text,
// 4.5:1 for the rest.
double requiredContrast(const QFont &font);

// A face on which a caption of the given colour reads with the given
// contrast: the desktop's own face where it is lighter than the caption and
// reads so (a dark desktop's does not), else the classic light face, else
// white.
QRgb readableFace(QRgb caption, QRgb desktopFace, double contrast);

// Sets a colour of the fixed design for an enabled control, in the active
// and inactive windows alike; a disabled control keeps the style's greyed
// colours, so that it looks disabled.
void setDesignColor(QPalette &palette, QPalette::ColorRole role, QRgb color);
