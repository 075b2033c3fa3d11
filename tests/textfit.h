#pragma once

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

// Whether a control's text fits it as the layouts are designed: in the one
// face its font resolves to, every character of it in that face, at the size
// asked for, within the room the style leaves. Each returns what does not
// fit, or nothing.

// A caption of a button or a label, on one line.
inline QString captionMisfit(const QWidget &control)
{
    QString text;
    QRect room;
    if (const auto *button = qobject_cast<const QAbstractButton *>(&control)) {
        text = button->text();
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        room = control.style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    } else if (const auto *label = qobject_cast<const QLabel *>(&control)) {
        text = label->text();
        room = label->contentsRect();
    } else {
        return QStringLiteral("%1 has no caption").arg(control.objectName());
    }
    const QFont font = control.font();
    const QFontInfo resolved(font);
    if (resolved.pixelSize() != font.pixelSize())
        return QStringLiteral("%1 px instead of %2")
            .arg(resolved.pixelSize())
            .arg(font.pixelSize());
    const QRawFont face = QRawFont::fromFont(font);
    for (const QChar character : text) {
        if (!face.supportsCharacter(character))
            return QStringLiteral("'%1' is not in %2").arg(character).arg(resolved.family());
    }
    const QFontMetrics metrics(font);
    const QSize needed(metrics.horizontalAdvance(text), metrics.height());
    if (needed.width() > room.width() || needed.height() > room.height())
        return QStringLiteral("%1 x %2 in %3 x %4")
            .arg(needed.width())
            .arg(needed.height())
            .arg(room.width())
            .arg(room.height());
    return {};
}

// The first lines paragraphs of a text box, each on one line and all in
// sight without scrolling.
inline QString paragraphsMisfit(const QPlainTextEdit &memo, int lines)
{
    const QFont font = memo.font();
    const QFontInfo resolved(font);
    if (resolved.pixelSize() != font.pixelSize())
        return QStringLiteral("%1 px instead of %2")
            .arg(resolved.pixelSize())
            .arg(font.pixelSize());
    const QRawFont face = QRawFont::fromFont(font);
    QTextBlock block = memo.document()->firstBlock();
    for (int line = 0; line < lines; ++line, block = block.next()) {
        if (!block.isValid())
            return QStringLiteral("%1 paragraphs instead of %2").arg(line).arg(lines);
        for (const QChar character : block.text()) {
            if (!face.supportsCharacter(character))
                return QStringLiteral("'%1' is not in %2").arg(character).arg(resolved.family());
        }
        if (block.layout()->lineCount() != 1)
            return QStringLiteral("paragraph %1 takes %2 lines")
                .arg(line + 1)
                .arg(block.layout()->lineCount());
    }
    // Where the cursor would be on the last line, in the box's viewport.
    const QRect lastLine
        = memo.cursorRect(QTextCursor(memo.document()->findBlockByNumber(lines - 1)));
    if (lastLine.top() < 0 || lastLine.bottom() >= memo.viewport()->height())
        return QStringLiteral("line %1 is at %2 to %3, beyond 0 to %4")
            .arg(lines)
            .arg(lastLine.top())
            .arg(lastLine.bottom())
            .arg(memo.viewport()->height() - 1);
    return {};
}
