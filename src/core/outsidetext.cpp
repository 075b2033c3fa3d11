/*
 * Turns foreign text into one displayable line in three passes: characters are filtered or
 * replaced, the result is cut to the limit, and places to break are put into long words.
 */
#include "outsidetext.h"

#include <algorithm>

namespace {

bool isBidiControl(char16_t c)
{
    return (c >= u'\u202A' && c <= u'\u202E') || (c >= u'\u2066' && c <= u'\u2069');
}

bool breaksLines(QChar c)
{
    return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
        || c.category() == QChar::Separator_Paragraph;
}

bool mayBreak(QChar c)
{
    return c == u' ' || c == ZeroWidthSpace;
}

// Cuts at the last space within the limit, or at the limit where there is
// none, and adds the ellipsis.
void cutWithEllipsis(QString &text)
{
    qsizetype cut = OutsideTextLimit;
    // The search starts at index 300, so a space right after 300 characters keeps them all. A
    // space at index 0 is refused, as nothing would be left.
    if (const qsizetype space = text.lastIndexOf(u' ', OutsideTextLimit); space > 0)
        cut = space;
    // Half a character is none.
    else if (text.at(cut - 1).isHighSurrogate())
        --cut;
    while (cut > 0 && text.at(cut - 1) == u' ')
        --cut;
    text.truncate(cut);
    text.append(u'…');
}

QString withPlacesToBreak(const QString &text)
{
    QString broken;
    broken.reserve(text.size() + text.size() / LongestUnbrokenRun);
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        broken.append(c);
        run = mayBreak(c) ? 0 : run + 1;
        const bool wordGoesOn = i + 1 < text.size() && !mayBreak(text.at(i + 1));
        // No break goes between the halves of a surrogate pair: the run grows to 51 and breaks
        // after the low half.
        if (run >= LongestUnbrokenRun && wordGoesOn && !c.isHighSurrogate()) {
            broken.append(ZeroWidthSpace);
            run = 0;
        }
    }
    return broken;
}

} // namespace

QString outsideText(QStringView text)
{
    QString shown;
    shown.reserve(std::min(text.size(), OutsideTextLimit + 1));
    for (const QChar c : text) {
        if (isBidiControl(c.unicode()))
            continue;
        shown.append(breaksLines(c) ? u' ' : c);
    }
    // Cutting first keeps the inserted zero-width spaces out of the limit.
    if (shown.size() > OutsideTextLimit)
        cutWithEllipsis(shown);
    return withPlacesToBreak(shown);
}
