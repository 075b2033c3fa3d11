/*
 * Checks how text from outside the program is made fit to show: control characters, direction
 * marks, overlong words and overlong texts. Each row pairs a raw text with the exact string
 * expected back, invisible characters included. The rows run from single replacements to the
 * places where the limits on words and on the whole text meet.
 */
#include "outsidetext.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestOutsideText : public QObject
{
    Q_OBJECT

private slots:
    void tamed_data();
    void tamed();
};

void TestOutsideText::tamed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain") << u"Нет бумаги в лотке 2"_s << u"Нет бумаги в лотке 2"_s;
    // Markup is the boxes' to show literally: the characters stay.
    QTest::newRow("markup") << u"<a href=\"http://example.invalid/\">ссылка</a> &lt;"_s
                            << u"<a href=\"http://example.invalid/\">ссылка</a> &lt;"_s;
    // Each character becomes a space of its own: \r\n gives two, and the closing U+2029 leaves one
    // at the end.
    QTest::newRow("line breaks and tabs")
        << u"Нет\nбумаги\r\nв\tлотке\u2028два\u2029"_s << u"Нет бумаги  в лотке два "_s;
    QTest::newRow("other control characters")
        << u"a\u0001b\u001Bc\u007Fd\u0085e"_s << u"a b c d e"_s;
    // These vanish without a space in their place: only the real space between the words is left.
    QTest::newRow("bidi overrides and isolates")
        << u"\u202Eабв\u202C \u202A\u202B\u202Dг\u2066\u2067\u2068д\u2069"_s << u"абв гд"_s;

    // Words longer than a line can hold get a zero-width space after every
    // 50 characters.
    const auto broken = [](const QString &word) {
        QString text;
        // Separators go between pieces only: 120 characters give 50, 50 and 20 with two breaks,
        // and 50 give none.
        for (qsizetype i = 0; i < word.size(); i += 50)
            text += (i ? u"\u200B"_s : QString()) + word.mid(i, 50);
        return text;
    };
    QTest::newRow("50 characters without a space") << QString(50, u'x') << QString(50, u'x');
    QTest::newRow("51 characters without a space")
        << QString(51, u'x') << QString(50, u'x') + u'\u200B' + u'x';
    QTest::newRow("a long word between short ones") << u"ab "_s + QString(120, u'w')
            + u" cd"_s << u"ab "_s + broken(QString(120, u'w')) + u" cd"_s;
    // 60 characters without a space, but the count starts anew after the break already there, so
    // none is added.
    QTest::newRow("a zero-width space of its own counts") << QString(30, u'a') + u'\u200B'
            + QString(30, u'b') << QString(30, u'a') + u'\u200B' + QString(30, u'b');

    const QString x300(OutsideTextLimit, u'x');
    // Added breaks don't count towards the limit: the 300 characters come back whole, as 305 with
    // their five breaks.
    QTest::newRow("300 characters") << x300 << broken(x300);
    // The ellipsis counts as part of the word: it is the 301st character, so a sixth break
    // precedes it.
    QTest::newRow("301 characters, one word") << x300 + u'y' << broken(x300 + u'…');
    QTest::newRow("10,000 characters, one word")
        << QString(10000, u'ж') << broken(QString(OutsideTextLimit, u'ж') + u'…');
    // 60 words of five characters fill the 300 exactly, the last one's
    // space included.
    QTest::newRow("10,000 characters in words")
        << u"слов "_s.repeated(2000) << u"слов "_s.repeated(60).chopped(1) + u'…';
    // The last word starts after 290 characters and runs past the 300, so it goes whole, with the
    // space before it.
    QTest::newRow("cut at the last space within the limit") << u"a "_s.repeated(145)
            + u"bbbbbbbbbbbbbbbbbbbbbbbbb"_s << u"a "_s.repeated(145).chopped(1) + u'…';
    QTest::newRow("spaces before the cut go") << u"aaa   "_s + QString(400, u'b') << u"aaa…"_s;
    // A character outside the Basic Multilingual Plane is two code units;
    // one of them would show as a box.
    QTest::newRow("no half character at the cut") << QString(OutsideTextLimit - 1, u'x')
            + u"😀😀"_s << broken(QString(OutsideTextLimit - 1, u'x') + u'…');
    // The 50th code unit is the first half of a pair, so the break waits until after the 51st.
    QTest::newRow("no half character at a place to break")
        << QString(49, u'x') + u"😀😀"_s << QString(49, u'x') + u"😀\u200B😀"_s;
    // 350 characters come in, but the 50 overrides go before the limit is applied; the 300 left
    // stay uncut, last space included.
    QTest::newRow("limits count what is shown")
        << u"\u202E"_s.repeated(50) + u"x "_s.repeated(150) << u"x "_s.repeated(150);
}

void TestOutsideText::tamed()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(outsideText(text), shown);
}

QTEST_APPLESS_MAIN(TestOutsideText)

#include "tst_outsidetext.moc"
