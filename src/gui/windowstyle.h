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

// The faces the layouts are measured in: the windows' controls, the
// questionnaire's text (a face that comes with office suites rather than with
// Windows), and the chart and the printed page.
inline constexpr QStringView SansSerifFamily = u"MS Sans Serif";
inline constexpr QStringView MemoFamily = u"Bookman Old Style";
inline constexpr QStringView ArialFamily = u"Arial";

// A font of one of the layouts' faces whose characters are pixelSize pixels
// high, so that the fixed layouts hold on any screen resolution. It names one
// installed face: the design's, or a face of the same design and widths where
// that is missing or is a bitmap face. Every font of the program's own texts
// comes from here.
QFont pixelFont(QStringView family, int pixelSize, bool bold = false);

// Whether the system has a face that pixelFont() can give for the family.
bool hasFaceFor(QStringView family);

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
