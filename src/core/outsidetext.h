#pragma once

#include <QString>
#include <QStringView>

// The longest outside text shown, in characters, before its ellipsis.
inline constexpr qsizetype OutsideTextLimit = 300;
// A longer run of characters without a space gets a place to break after
// each such stretch: a zero-width space, which shows nothing and which
// speech passes over.
inline constexpr qsizetype LongestUnbrokenRun = 50;
inline constexpr char16_t ZeroWidthSpace = u'\u200B';

// Text from outside the program (a print server's messages and printer
// names, the system's error texts) as the program shows it, in a box or to a
// screen reader: control characters (line breaks and tabs among them) become
// spaces, bidi overrides and isolates go, so that nothing reorders what
// follows, a text longer than OutsideTextLimit is cut at the last word
// boundary within it (within a word where there is none) and ends in "…",
// and a word too long for a line gets invisible places to break.
// The boxes take their whole text as plain text besides, so that markup in it
// shows as the characters it is.
QString outsideText(QStringView text);
