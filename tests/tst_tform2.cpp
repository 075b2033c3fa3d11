/*
 * Drives a TForm2 window with simulated clicks and key presses and compares what it then shows
 * with expected values. A new window is made before each test row and deleted after it, so no row
 * sees what another left behind. The usual path is Show with twenty known scores, a wait for the
 * window to be exposed or active, then a press of Button1, which turns the scores into the bars of
 * Chart1. Controls are looked up by object name. Closing a window whose results are not printed
 * raises a question, so a QuestionAnswers object has to exist before a test closes it.
 */
#include "barchart.h"
#include "barseries.h"
#include "categories.h"
#include "categoryscores.h"
#include "controls.h"
#include "heldkeys.h"
#include "pixels.h"
#include "proftestapplication.h"
#include "questionanswers.h"
#include "scorelists.h"
#include "testmain.h"
#include "textfit.h"
#include "tform2.h"
#include "windowtexts.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Scores of a pass, some negative, one zero.
const QList<int> SpreadScores{14, 10, 6, 13, 9, 5, 1, -3, 4, 0, -4, 14, 10, 6, 13, 9, 5, 1, -3, 5};

// Category k has its score at index k - 1: category 8 gets -3, category 10 gets 0 and category 11
// gets -4.
CategoryScores spreadScores()
{
    return scoresOf(SpreadScores);
}

// The list of categories as the window shows it, a line each.
QString categoryLines()
{
    // join puts a newline between the lines and none after the last, which is how toPlainText
    // returns paragraphs, so the two compare as whole strings.
    return QStringList{
        u"1. Странствия, туризм, археологи; профессии, связанные с длительными дальними экспедициями, командировками и т.д.)"_s,
        u"2. Наука (научные работники, исследователи и т.д.)"_s,
        u"3. Медицина (врачи, фельдшеры, физиотерапевты и т.д.)"_s,
        u"4. Торговля, сервис и т.д."_s,
        u"5. Духовность (служение Богу, священники, послушники и т.д.)"_s,
        u"6. Программисты, конструкторы, инженеры..."_s,
        u"7. \"Героический труд\" (службы безопасности, спасатели, пожарники и т.д.)"_s,
        u"8. Артисты (TV, радио, кино, театр и т.д.)"_s,
        u"9. Ручной труд (обычное промышленное производство)"_s,
        u"10. Юристы, политики, социологи"_s,
        u"11. Тяжелое производство (строители, нефтяники, металлурги)"_s,
        u"12. Экономика и бизнес"_s,
        u"13. \"Творцы-сочинители\" (творческие журналисты, художники, музыканты, поэты)"_s,
        u"14. Создание уюта, домашнее хозяйство, воспитание детей"_s,
        u"15. Склонность к авантюрным действиям"_s,
        u"16. Управление (менеджеры, чиновники, служащие...)"_s,
        u"17. Склонность к свободным профессиям"_s,
        u"18. Сельское хозяйство, фермерство и т.д."_s,
        u"19. Педагоги, психологи, социальные работники"_s,
        u"20. Транспорт (пассажирские и городские перевозки)"_s,
    }
        .join(u'\n');
}

} // namespace

class TestTForm2 : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs init before and cleanup after every row of a test function. A slot ending in
    // _data is not a test: it supplies the rows for the slot of the same name.
    void init();
    void cleanup();

    void window();
    void controls_data();
    void controls();
    void tabOrder();
    void textsWhenShown_data();
    void textsFitTheirControls_data();
    void textsFitTheirControls();
    void textsWhenShown();
    void resultFillsTheChart();
    void everyCompletionStartsAfresh();
    void resultShowsThePassItWasShownFor();
    void exitAndCloseOnlyHide_data();
    void exitAndCloseOnlyHide();
    void focusGoesToTheChartAfterResult_data();
    void focusGoesToTheChartAfterResult();
    void chartIsNoTabStopBeforeResult();
    void pressedResultLooksDisabled();
    void exitFocusStandsOut();

private:
    // Gives a reference into the live chart, so a test that wants to compare before and after has
    // to save the number of points first.
    const BarSeries &series() const { return control<BarChart>(*form2, "Chart1")->Series1(); }
    QPushButton *result() const { return control<QPushButton>(*form2, "Button1"); }

    // Owned by the test. A failed check returns from the test function early, but cleanup still
    // runs and deletes the window.
    TForm2 *form2 = nullptr;
};

void TestTForm2::init()
{
    form2 = new TForm2;
}

void TestTForm2::cleanup()
{
    delete form2;
}

void TestTForm2::window()
{
    // Size and title are checked before Show, because Show maximizes the window and 817 by 713
    // would no longer hold.
    QVERIFY(!form2->isVisible());
    QCOMPARE(form2->windowTitle(), resultsCaption());
    QCOMPARE(form2->size(), QSize(817, 713));

    form2->Show(spreadScores(), SomeCompletionTime);
    QVERIFY(QTest::qWaitForWindowExposed(form2));
    // windowState is a set of flags, so the bit is tested instead of comparing the whole value.
    QVERIFY(form2->windowState() & Qt::WindowMaximized);
    QCOMPARE(QApplication::focusWidget(), result());
    // Show alone draws no bars; the scores wait for the press of Button1.
    QVERIFY(series().isEmpty());
}

void TestTForm2::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    // The chart has no text to compare: controls() looks at the text column only for buttons and
    // memos, so the empty string goes unused.
    QTest::newRow("Chart1") << u"Chart1"_s << u"BarChart"_s << QRect(0, 0, 817, 393) << QString();
    QTest::newRow("Button1") << u"Button1"_s << u"QPushButton"_s << QRect(8, 400, 121, 33)
                             << u"Результат"_s;
    QTest::newRow("Memo1") << u"Memo1"_s << u"QPlainTextEdit"_s << QRect(144, 400, 561, 33)
                           << congratulationText();
    QTest::newRow("Button2") << u"Button2"_s << u"QPushButton"_s << QRect(712, 400, 105, 33)
                             << u"Exit"_s;
    // Memo2 reaches from x 8 to 808, so Button3, which starts at x 712, lies partly over it. Both
    // rectangles must be kept together.
    QTest::newRow("Memo2") << u"Memo2"_s << u"QPlainTextEdit"_s << QRect(8, 440, 801, 273)
                           << categoryLines();
    // Index 5 is the sixth line. It ends in three separate full stops, not in one ellipsis
    // character.
    QVERIFY(categoryLines().split(u'\n')[5] == u"6. Программисты, конструкторы, инженеры..."_s);
    QTest::newRow("Button3") << u"Button3"_s << u"QPushButton"_s << QRect(712, 448, 105, 33)
                             << u"Распечатка"_s;
}

void TestTForm2::controls()
{
    QFETCH(QString, name);
    // As the user meets them: in the window as it is shown.
    form2->Show(spreadScores(), SomeCompletionTime);
    QVERIFY(QTest::qWaitForWindowExposed(form2));
    // The array made by toLatin1 lives until the end of this statement, so the pointer is good for
    // the lookup only.
    QWidget *widget = control(*form2, name.toLatin1().constData());

    QTEST(QString::fromLatin1(widget->metaObject()->className()), "className");
    // The rectangles hold although the window is maximized by now: the controls neither move nor
    // grow with it.
    QTEST(widget->geometry(), "geometry");
    QFETCH(QString, text);
    // qobject_cast gives null for a widget of another class, so each row runs only the checks that
    // suit its control.
    if (auto *button = qobject_cast<QPushButton *>(widget))
        QCOMPARE(button->text(), text);
    if (auto *memo = qobject_cast<QPlainTextEdit *>(widget)) {
        QCOMPARE(memo->toPlainText(), text);
        QVERIFY(!memo->isReadOnly());
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        // With no scroll bar to reach hidden lines, the whole text has to fit the box, which
        // textsFitTheirControls checks.
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
    if (name != u"Chart1") {
        // QFontInfo tells which font was really found, while widget->font() holds only what was
        // asked for; a missing font would show up here as another family.
        const QFontInfo font(widget->font());
        QCOMPARE(font.family(), u"Liberation Sans"_s);
        // Found by the first face the font names: Qt need not ask the system for
        // fallback fonts, which is slow.
        QVERIFY2(font.family().startsWith(widget->font().families().constFirst()),
                 qPrintable(font.family()));
        QCOMPARE(widget->font().pixelSize(), 11);
    }
}

void TestTForm2::tabOrder()
{
    // The focus chain is a ring, so the walk starts at Button1 and ends on meeting it again. The
    // test comes after the step, as a plain while loop would stop at once.
    QStringList order;
    QWidget *widget = result();
    do {
        // Policies such as StrongFocus contain the TabFocus bit. Widgets without it are in the
        // chain too, but Tab passes them by; the chart is one of them as long as it has no bars.
        if (widget->focusPolicy() & Qt::TabFocus)
            order.append(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != result());
    // The parentheses around the braced list are needed: QCOMPARE is a macro, and braces alone
    // would not keep the commas from splitting its arguments.
    QCOMPARE(order,
             QStringList({u"Button1"_s, u"Button2"_s, u"Memo1"_s, u"Memo2"_s, u"Button3"_s}));
}

void TestTForm2::textsWhenShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("congratulation") << u"Memo1"_s << congratulationText();
    QTest::newRow("categories") << u"Memo2"_s << categoryLines();
}

void TestTForm2::textsWhenShown()
{
    // Whenever the window can be seen, its boxes hold their texts, on the
    // screen and for a screen reader; what one pupil typed there is gone
    // when the next pass shows the window.
    QFETCH(QString, name);
    QFETCH(QString, text);
    // The window is only hidden between the two passes, not destroyed, so this pointer and the
    // accessible interface below serve for both.
    auto *memo = control<QPlainTextEdit>(*form2, name.toLatin1().constData());

    form2->Show(spreadScores(), SomeCompletionTime);
    QVERIFY(QTest::qWaitForWindowExposed(form2));
    QCOMPARE(memo->toPlainText(), text);
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(memo);
    QVERIFY(reader);
    QCOMPARE(reader->text(QAccessible::Value), text);
    const QImage shown = rendered(*memo);
    // Counts painted pixels, since a box can hold its text and still show nothing.
    QVERIFY(inkPixels(shown, shown.rect()) > 100);

    // In a scrolling text box the viewport takes the mouse and the box itself the keys. Ctrl+Home
    // then puts the cursor at the very start wherever the click left it, so the typed words come
    // before the whole text.
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(memo, u"Typed. "_s);
    QCOMPARE(memo->toPlainText(), u"Typed. "_s + text);
    {
        // The question comes up and is answered while the click is still being handled, so the
        // answerer has to be there first.
        QuestionAnswers answers(QuestionAnswers::Answer::Discard);
        QTest::mouseClick(control(*form2, "Button2"), Qt::LeftButton);
    }
    QVERIFY(!form2->isVisible());

    form2->Show(spreadScores(), SomeCompletionTime);
    QVERIFY(QTest::qWaitForWindowExposed(form2));
    QCOMPARE(memo->toPlainText(), text);
    QCOMPARE(reader->text(QAccessible::Value), text);
    // Otherwise an undo could bring back what was typed during the pass before.
    QVERIFY(!memo->document()->isUndoAvailable());
}

void TestTForm2::textsFitTheirControls_data()
{
    QTest::addColumn<QString>("name");
    // The number of paragraphs expected in a memo; 0 marks a button, whose caption is measured
    // instead.
    QTest::addColumn<int>("lines");

    QTest::newRow("Result") << u"Button1"_s << 0;
    QTest::newRow("congratulation, both lines") << u"Memo1"_s << 2;
    QTest::newRow("Exit") << u"Button2"_s << 0;
    QTest::newRow("categories, all 20") << u"Memo2"_s << 20;
    QTest::newRow("Printout") << u"Button3"_s << 0;
}

void TestTForm2::textsFitTheirControls()
{
    QFETCH(QString, name);
    QFETCH(int, lines);
    form2->Show(spreadScores(), SomeCompletionTime);
    QVERIFY(QTest::qWaitForWindowExposed(form2));
    QWidget *widget = control(*form2, name.toLatin1().constData());
    // A row with lines above 0 must name a QPlainTextEdit, because the result of the cast is used
    // without a test. Both helpers return an empty string for a text that fits, or else the
    // message to print.
    const QString misfit = lines > 0
        ? paragraphsMisfit(*qobject_cast<QPlainTextEdit *>(widget), lines)
        : captionMisfit(*widget);
    QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
}

void TestTForm2::resultFillsTheChart()
{
    form2->Show(spreadScores(), SomeCompletionTime);
    QTest::mouseClick(result(), Qt::LeftButton);

    QVERIFY(!result()->isEnabled());
    const QList<BarPoint> &points = series().points();
    QCOMPARE(points.size(), CategoryCount);
    bool anyNegative = false;
    for (int k = 1; k <= CategoryCount; ++k) {
        // Points count from 0 and categories from 1: for k = 8, points[7] must have x 8.0 and y
        // -3.0.
        const BarPoint &point = points[k - 1];
        QCOMPARE(point.x, double(k));
        QCOMPARE(point.y, double(SpreadScores[k - 1]));
        QCOMPARE(point.label, categoryByNumber(k).label.toString());
        QCOMPARE(point.color, QColor::fromRgb(categoryByNumber(k).color));
        anyNegative = anyNegative || point.y < 0;
    }
    // Makes sure the sample still holds a score below zero, so that bars under the axis stay
    // covered.
    QVERIFY(anyNegative);

    // A disabled button takes no further clicks.
    QTest::mouseClick(result(), Qt::LeftButton);
    QCOMPARE(series().points().size(), CategoryCount);
}

void TestTForm2::everyCompletionStartsAfresh()
{
    form2->Show(spreadScores(), SomeCompletionTime);
    QTest::mouseClick(result(), Qt::LeftButton);
    QCOMPARE(series().points().size(), CategoryCount);
    {
        QuestionAnswers answers(QuestionAnswers::Answer::Discard);
        form2->close();
    }

    // The parentheses make a list of CategoryCount tens; braces would make a list of two numbers.
    // Tens all through differ from the first pass, whose category 1 had 14.
    form2->Show(scoresOf(QList<int>(CategoryCount, 10)), SomeCompletionTime);
    QVERIFY(form2->isVisible());
    QVERIFY(series().isEmpty());
    QVERIFY(result()->isEnabled());

    QTest::mouseClick(result(), Qt::LeftButton);
    for (const BarPoint &point : series().points())
        QCOMPARE(point.y, 10.0);
}

void TestTForm2::resultShowsThePassItWasShownFor()
{
    // The scores are copied at the completion: whatever is scored later does
    // not reach this pass's results.
    CategoryScores scores;
    form2->Show(scores, SomeCompletionTime);
    // Overwrites the caller's object after Show and before the press. A window that had kept a
    // reference would now draw bars of 10 instead of 0.
    scores = scoresOf(QList<int>(CategoryCount, 10));
    QTest::mouseClick(result(), Qt::LeftButton);
    for (const BarPoint &point : series().points())
        QCOMPARE(point.y, 0.0);
}

void TestTForm2::exitAndCloseOnlyHide_data()
{
    using Answer = QuestionAnswers::Answer;
    QTest::addColumn<bool>("byExitButton");
    QTest::addColumn<bool>("resultPressed");
    QTest::addColumn<Answer>("answer");
    // True if the answer leaves the window open. Of the five answers only Discard lets it go.
    QTest::addColumn<bool>("kept");
    // Each tuple deduces const char *, Answer and bool, so names of different lengths still give
    // one type, as the braced list requires. Five answers by two ways of closing make ten rows,
    // and the two below make twelve.
    for (const auto &[name, answer, kept] :
         {std::tuple{"keep", Answer::Keep, true}, std::tuple{"Enter", Answer::Enter, true},
          std::tuple{"Space", Answer::Space, true}, std::tuple{"Escape", Answer::Escape, true},
          std::tuple{"let go", Answer::Discard, false}}) {
        QTest::addRow("Exit, %s", name) << true << true << answer << kept;
        QTest::addRow("close box, %s", name) << false << true << answer << kept;
    }
    // The results are there to see with a press of Result.
    QTest::newRow("Exit before Result, let go") << true << false << Answer::Discard << false;
    QTest::newRow("close box before Result, keep") << false << false << Answer::Keep << true;
}

// Closed, the window is gone until the next pass, and its results with it:
// it asks first, while they are not printed. It only hides.
void TestTForm2::exitAndCloseOnlyHide()
{
    QFETCH(bool, byExitButton);
    QFETCH(bool, resultPressed);
    QFETCH(QuestionAnswers::Answer, answer);
    QFETCH(bool, kept);
    form2->Show(spreadScores(), SomeCompletionTime);
    QVERIFY(QTest::qWaitForWindowExposed(form2));
    if (resultPressed)
        QTest::mouseClick(result(), Qt::LeftButton);
    // Taken before the question: CategoryCount after a press of Button1, otherwise 0. Neither
    // answer may change it, as hiding does not clear the chart.
    const qsizetype points = series().points().size();

    // Lives to the end of the function, so that it also counts a question raised by the second
    // close below.
    QuestionAnswers answers(answer);
    // close() tells whether the window agreed to go, so it must return the opposite of kept. A
    // click returns nothing, and its outcome is read from isVisible.
    if (byExitButton)
        QTest::mouseClick(control(*form2, "Button2"), Qt::LeftButton);
    else
        QCOMPARE(form2->close(), !kept);
    QCOMPARE(answers.asked().size(), 1);
    QCOMPARE(form2->isVisible(), kept);
    QCOMPARE(series().points().size(), points);
    QCOMPARE(result()->isEnabled(), !resultPressed);

    // Once asked and let go, nothing more is asked for these results.
    if (kept)
        return;
    // This is QWidget's show, not Show: it brings back the same results without starting a pass,
    // so the count of questions has to stay at 1.
    form2->show();
    QVERIFY(form2->close());
    QCOMPARE(answers.asked().size(), 1);
}

void TestTForm2::focusGoesToTheChartAfterResult_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << u"Enter"_s;
    QTest::newRow("Space") << u"Space"_s;
    QTest::newRow("held Enter") << u"held Enter"_s;
    QTest::newRow("click") << u"click"_s;
}

void TestTForm2::focusGoesToTheChartAfterResult()
{
    // The key that pressed Result must not go on to press Exit: the focus
    // passes to the chart, where Enter and Space do nothing, and Tab goes on
    // from there to Exit.
    QFETCH(QString, how);
    form2->Show(spreadScores(), SomeCompletionTime);
    // Focus belongs to the active window, so this test waits for activation and not just for
    // exposure.
    form2->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form2));
    QCOMPARE(QApplication::focusWidget(), result());
    QWidget *chart = control(*form2, "Chart1");

    if (how == u"Enter")
        QTest::keyClick(result(), Qt::Key_Return);
    else if (how == u"Space")
        QTest::keyClick(result(), Qt::Key_Space);
    else if (how == u"held Enter")
        holdKey(result(), Qt::Key_Return, 30);
    else
        QTest::mouseClick(result(), Qt::LeftButton);
    QVERIFY(!result()->isEnabled());
    QCOMPARE(series().points().size(), CategoryCount);
    QCOMPARE(QApplication::focusWidget(), chart);

    // Here the keys may neither hide the window, nor add bars, nor zoom the chart.
    QTest::keyClick(chart, Qt::Key_Return);
    QTest::keyClick(chart, Qt::Key_Space);
    holdKey(chart, Qt::Key_Return, 30);
    QVERIFY(form2->isVisible());
    QCOMPARE(series().points().size(), CategoryCount);
    QVERIFY(!control<BarChart>(*form2, "Chart1")->isZoomed());

    QTest::keyClick(chart, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control(*form2, "Button2"));
    // Qt takes Tab with Shift as a step backwards, so this shows that the chart is a stop in both
    // directions.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), chart);
}

void TestTForm2::chartIsNoTabStopBeforeResult()
{
    // Without bars Tab goes round the window's controls past the chart.
    form2->Show(spreadScores(), SomeCompletionTime);
    form2->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form2));
    QWidget *chart = control(*form2, "Chart1");
    // Five controls take Tab, as tabOrder shows, so eight presses are more than one full round.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != chart);
    }
    // A click near the middle of the empty chart must not give it the focus either.
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(400, 200));
    QVERIFY(QApplication::focusWidget() != chart);

    // A further pass empties the chart, which leaves the tab order again.
    QTest::mouseClick(result(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), chart);
    // Show is called here on a window that is still open: it starts a new pass without a question
    // and puts the focus back on Button1.
    form2->Show(spreadScores(), SomeCompletionTime);
    QCOMPARE(QApplication::focusWidget(), result());
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != chart);
    }
}

void TestTForm2::pressedResultLooksDisabled()
{
    form2->Show(spreadScores(), SomeCompletionTime);
    QVERIFY(QTest::qWaitForWindowExposed(form2));
    const QRect area = rectIn(*form2, *result());
    const QImage enabled = rendered(*form2);
    QTest::mouseClick(result(), Qt::LeftButton);
    const QImage disabled = rendered(*form2);

    // The first check proves that the area really covers a caption in pure black; without it,
    // finding no black pixel afterwards would prove little.
    QVERIFY(pixelsOf(enabled, area, Qt::black) > 20);
    QCOMPARE(pixelsOf(disabled, area, Qt::black), 0);
}

void TestTForm2::exitFocusStandsOut()
{
    // On the window's own colour, the focused button's outermost pixels
    // contrast with it by at least 3 : 1.
    form2->Show(spreadScores(), SomeCompletionTime);
    form2->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form2));
    QWidget *exit = control(*form2, "Button2");
    QTest::keyClick(result(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), exit);

    const QImage image = rendered(*form2);
    const QRect area = rectIn(*form2, *exit);
    // Taken three pixels left of the button at half its height. With the button at x 712 that is x
    // 709, in the gap after Memo1, which ends at x 704.
    const QColor background = image.pixelColor(area.left() - 3, area.center().y());
    // Walks the top and bottom rows and leaves out two pixels at each end: for a button from x 712
    // to 816, x runs from 714 to 814.
    for (int x = area.left() + 2; x <= area.right() - 2; ++x) {
        for (const int y : {area.top(), area.bottom()}) {
            const double contrast = contrastRatio(image.pixelColor(x, y), background);
            QVERIFY2(contrast >= 3.0, qPrintable(u"(%1, %2): %3"_s.arg(x).arg(y).arg(contrast)));
        }
    }
}

// The Q_OBJECT class is declared in this source and not in a header, so its moc output is included
// below, after the class.
PROFTEST_TEST_MAIN(TestTForm2)

#include "tst_tform2.moc"
