#pragma once

#include <QFont>
#include <QStringView>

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
