/*
 * Drives the questionnaire window with simulated clicks and keys and checks what a user would
 * meet: texts, focus, pixels, the questions asked before work is lost, and the results window that
 * opens at the end. init() starts the program afresh for each data row and cleanup() ends it, so
 * no row builds on another. pressNext() is the usual way forward: the first press leaves the
 * instructions, each later one answers a statement, and FinishStep presses complete a pass. A
 * QuestionAnswers object, made before the action that may raise a question, answers it and keeps
 * count.
 */
#include "barchart.h"
#include "controls.h"
#include "heldkeys.h"
#include "mouseclicks.h"
#include "pixels.h"
#include "proftestapplication.h"
#include "programfixture.h"
#include "questionanswers.h"
#include "questiontexts.h"
#include "testmain.h"
#include "textfit.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSessionManager>
#include <QSignalSpy>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

// form1, form2, state, program and control() are not declared here but come from ProgramFixture.
// QObject has to stay the first base class, as moc demands.
class TestTForm1 : public QObject, public ProgramFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void window();
    void emblemShowsTheWholePictureInItsBox();
    void controls_data();
    void controls();
    void tabOrder();
    void exitHasTheFocusAtStart_data();
    void exitHasTheFocusAtStart();
    void trackBarKeys_data();
    void trackBarKeys();
    void fullPassByClicks();
    void nextDisabledWhileFocused();
    void startAgainMidPass();
    void typingIntoTheMemoIsIgnored();
    void instructionsFitTheMemo();
    void captionsFitTheirControls_data();
    void captionsFitTheirControls();
    void closingEndsTheProgramWhileResultsAreOpen();
    void disabledButtonsLookDisabled_data();
    void disabledButtonsLookDisabled();
    void focusStandsOutOnTheTeal_data();
    void focusStandsOutOnTheTeal();
    void trackBarTicksStayBlackWithFocus();
    void heldKeyPressesNextOnce_data();
    void heldKeyPressesNextOnce();
    void keyAfterSpaceKeepsItsClick_data();
    void keyAfterSpaceKeepsItsClick();
    void enterOnTheTrackBarPressesNext_data();
    void enterOnTheTrackBarPressesNext();
    void enterOnTheTrackBarAfterTheLastItem();
    void doubleClickOnNextAnswersOneItem();
    void quickPassByMouseReachesTheResults();
    void askedBeforeWorkIsLost_data();
    void askedBeforeWorkIsLost();
    void doubleClickOnExitAsksOnce();
    void unprintedResultsAreKeptAlikeInBothWindows();
    void sessionEndIsNotHeldUp();

private:
    // QTest::mouseClick() moves Qt Test's event clock on by a double-click interval after each
    // click, so these presses count as separate ones. Once Button2 is disabled, further presses do
    // nothing.
    void pressNext(int times) const
    {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(control(*form1, "Button2"), Qt::LeftButton);
    }
    QString memoText() const { return control<QTextEdit>(*form1, "Memo1")->toPlainText(); }
    // Moves the focus with real Tab keys, not setFocus(), so the widget gets it as a keyboard user
    // would give it. Five presses suffice: the window has the five tab stops that tabOrder()
    // lists, and a disabled one is passed over.
    void focusByTab(const char *name) const
    {
        form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form1));
        QWidget *target = control(*form1, name);
        for (int i = 0; i < 5 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), target);
    }
};

void TestTForm1::init()
{
    startProgram();
    program->show();
    // Later steps take pictures of the window and send it input, so it has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(form1));
}

void TestTForm1::cleanup()
{
    endProgram();
}

void TestTForm1::window()
{
    QCOMPARE(form1->windowTitle(),
             u"Психологический тест - Тэмвар&Дорфеш  ГЭР \"Солмарта\". 19/04/01"_s);
    // The outer window is 589 x 356 at 326, 139; its frame is the one the
    // results window is designed with (825 x 740 outside, 817 x 713 inside).
    QCOMPARE(form1->frameGeometry().topLeft(), QPoint(326, 139));
    // The frame takes 825 - 817 = 8 by 740 - 713 = 27 pixels, so the inside has to be 581 x 329.
    QCOMPARE(form1->size(), QSize(589, 356) - (QSize(825, 740) - QSize(817, 713)));
    QCOMPARE(form1->palette().color(QPalette::Window), QColor(0x00, 0x80, 0x80));
    QVERIFY(form1->isVisible());
    QVERIFY(!form2->isVisible());

    QVERIFY(!QApplication::windowIcon().isNull());
}

void TestTForm1::emblemShowsTheWholePictureInItsBox()
{
    // The whole picture, stretched to the box, whichever size of it the
    // window loads.
    auto *emblem = control<QLabel>(*form1, "Image1");
    const qreal ratio = emblem->devicePixelRatioF();
    // QCOMPARE on images also compares size, format and device pixel ratio, so the expected
    // picture is brought to the grabbed one's: scaled to device pixels, converted to RGB32 and
    // given the same ratio.
    QImage expected
        = QImage(u":/emblem.png"_s)
              .convertToFormat(QImage::Format_RGB32)
              .scaled(emblem->size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    expected.setDevicePixelRatio(ratio);
    QCOMPARE(emblem->grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
}

void TestTForm1::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("textColor");
    QTest::addColumn<bool>("enabled");

    const QString sans = u"Liberation Sans"_s;
    QTest::newRow("Memo1") << u"Memo1"_s << u"QTextEdit"_s << QRect(0, 0, 577, 225)
                           << Instructions.toString() << u"Bookman"_s << 15 << true
                           << QColor(Qt::black) << true;
    // With an empty family controls() returns before the font checks, so the size, weight and
    // colour in such a row are never read. An empty text likewise leaves a label's text unchecked.
    QTest::newRow("Image1") << u"Image1"_s << u"QLabel"_s << QRect(0, 232, 97, 97) << QString()
                            << QString() << 0 << false << QColor() << true;
    QTest::newRow("TrackBar2") << u"TrackBar2"_s << u"QSlider"_s << QRect(176, 232, 241, 25)
                               << QString() << QString() << 0 << false << QColor() << true;
    QTest::newRow("Label4") << u"Label4"_s << u"QLabel"_s << QRect(184, 264, 11, 20) << u"0"_s
                            << sans << 17 << true << QColor(Qt::white) << true;
    QTest::newRow("Label1") << u"Label1"_s << u"QLabel"_s << QRect(296, 264, 11, 20) << u"5"_s
                            << sans << 17 << true << QColor(Qt::white) << true;
    QTest::newRow("Label5") << u"Label5"_s << u"QLabel"_s << QRect(400, 264, 21, 20) << u"10"_s
                            << sans << 17 << true << QColor(Qt::white) << true;
    QTest::newRow("Button2") << u"Button2"_s << u"QPushButton"_s << QRect(136, 288, 145, 33)
                             << u"Далее >>>"_s << sans << 24 << true << QColor(0xFF, 0x00, 0xFF)
                             << true;
    QTest::newRow("Button3") << u"Button3"_s << u"QPushButton"_s << QRect(288, 288, 145, 33)
                             << u"Начать заново"_s << sans << 17 << false << QColor(Qt::black)
                             << false;
    QTest::newRow("Button1") << u"Button1"_s << u"QPushButton"_s << QRect(440, 288, 137, 33)
                             << u"Выход"_s << sans << 24 << false << QColor(0x00, 0x00, 0xFF)
                             << true;
}

void TestTForm1::controls()
{
    QFETCH(QString, name);
    QWidget *widget = control(*form1, name.toLatin1().constData());

    // className() names the most derived class that has a Q_OBJECT macro, so a subclass that
    // declares its own would fail here.
    QTEST(QString::fromLatin1(widget->metaObject()->className()), "className");
    QTEST(widget->geometry(), "geometry");
    QTEST(widget->isEnabled(), "enabled");

    QFETCH(QString, text);
    if (auto *button = qobject_cast<QPushButton *>(widget))
        QCOMPARE(button->text(), text);
    else if (auto *label = qobject_cast<QLabel *>(widget); label && !text.isEmpty())
        QCOMPARE(label->text(), text);
    else if (auto *memo = qobject_cast<QTextEdit *>(widget))
        QCOMPARE(memo->toPlainText(), text);

    QFETCH(QString, family);
    if (family.isEmpty())
        return;
    // QFontInfo describes the font really in use, while widget->font() describes the one asked
    // for. A missing font that was silently replaced shows up only in the former.
    const QFontInfo font(widget->font());
    QVERIFY2(font.family().contains(family), qPrintable(font.family()));
    // Found by the first face the font names: Qt need not ask the system for
    // fallback fonts, which is slow.
    QVERIFY2(font.family().startsWith(widget->font().families().constFirst()),
             qPrintable(font.family()));
    QTEST(widget->font().pixelSize(), "pixelSize");
    QTEST(font.bold(), "bold");
    // Buttons, text edits and labels take their text colour from different palette roles. The
    // Active group is read below so that neither the window's activation nor a disabled Button3
    // changes the answer.
    const QPalette::ColorRole role = qobject_cast<QPushButton *>(widget) ? QPalette::ButtonText
        : qobject_cast<QTextEdit *>(widget)                              ? QPalette::Text
                                                                         : QPalette::WindowText;
    QTEST(widget->palette().color(QPalette::Active, role), "textColor");
}

void TestTForm1::tabOrder()
{
    const QStringList expected{u"Button1"_s, u"Button2"_s, u"Memo1"_s, u"TrackBar2"_s,
                               u"Button3"_s};
    QStringList order;
    QWidget *widget = control(*form1, "Button1");
    // The focus chain is a ring, so the walk ends where it began; the test comes at the end
    // because the first widget is also the last. Widgets without a Tab stop, such as labels, are
    // in the ring too and are left out.
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            order.append(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != control(*form1, "Button1"));
    QCOMPARE(order, expected);

    // By default a QTextEdit takes Tab as text, which would trap a keyboard user in the memo.
    QCOMPARE(control<QTextEdit>(*form1, "Memo1")->tabChangesFocus(), true);
}

void TestTForm1::exitHasTheFocusAtStart_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Enter") << Qt::Key_Return;
    QTest::newRow("Space") << Qt::Key_Space;
}

void TestTForm1::exitHasTheFocusAtStart()
{
    QFETCH(Qt::Key, key);
    form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1));
    QCOMPARE(QApplication::focusWidget(), control(*form1, "Button1"));

    // Nothing has been answered yet, so Exit closes the window without a question that would block
    // here.
    QTest::keyClick(QApplication::focusWidget(), key);
    QVERIFY(!form1->isVisible());
}

void TestTForm1::trackBarKeys_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("position");

    // All rows start from 5: an arrow key moves by 1, a page key by 2, and the page keys go up for
    // Page Up.
    QTest::newRow("Right") << Qt::Key_Right << 1 << 6;
    QTest::newRow("Left") << Qt::Key_Left << 1 << 4;
    QTest::newRow("Page Up") << Qt::Key_PageUp << 1 << 7;
    QTest::newRow("Page Down") << Qt::Key_PageDown << 1 << 3;
    QTest::newRow("Home") << Qt::Key_Home << 1 << 0;
    QTest::newRow("End") << Qt::Key_End << 1 << 10;
    // 5 + 4 * 2 would be 13 and, in the next row, 5 - 7 would be -2; both have to stop at the end
    // of the scale.
    QTest::newRow("stops at 10") << Qt::Key_PageUp << 4 << 10;
    QTest::newRow("stops at 0") << Qt::Key_Left << 7 << 0;
}

void TestTForm1::trackBarKeys()
{
    QFETCH(Qt::Key, key);
    QFETCH(int, times);
    auto *trackBar = control<QSlider>(*form1, "TrackBar2");
    QCOMPARE(trackBar->value(), 5);
    for (int i = 0; i < times; ++i)
        QTest::keyClick(trackBar, key);
    QTEST(trackBar->value(), "position");
}

void TestTForm1::fullPassByClicks()
{
    QSignalSpy completed(form1, &TForm1::questionnaireCompleted);
    auto *trackBar = control<QSlider>(*form1, "TrackBar2");

    // Leaving the instructions stores the untouched position, 5, in Answers()[0]; the statements'
    // own answers start at index 1.
    pressNext(1);
    QCOMPARE(memoText(), Questions[1].toString() + u'\n');
    QCOMPARE(state->Answers()[0], 5);
    for (int item = 1; item <= QuestionCount; ++item) {
        // Runs through all positions from 0 to 10, so neighbouring answers differ and one stored
        // in the wrong place shows. The last, 100 % 11, is 1.
        trackBar->setValue(item % 11);
        pressNext(1);
        QCOMPARE(trackBar->value(), item % 11); // the position carries over
    }

    QCOMPARE(completed.count(), 1);
    QCOMPARE(state->QuestionNo(), FinishStep);
    QCOMPARE(state->Answers()[100], 100 % 11);
    QCOMPARE(memoText(), u"\n"_s);
    QVERIFY(!control(*form1, "Button2")->isEnabled());
    QVERIFY(control(*form1, "Button3")->isEnabled());
    QVERIFY(form2->isVisible());
    QVERIFY(form2->windowState() & Qt::WindowMaximized);
}

void TestTForm1::nextDisabledWhileFocused()
{
    form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1));
    QWidget *next = control(*form1, "Button2");
    next->setFocus();
    // The target is looked up anew for each key, since the key goes wherever the focus then is.
    // Enter and Space take turns, starting with Enter.
    for (int i = 0; i < FinishStep; ++i)
        QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Space : Qt::Key_Return);

    QCOMPARE(state->QuestionNo(), FinishStep);
    QVERIFY(!next->isEnabled());
    // Qt passes the focus of a widget being disabled on to the next one in the chain, where
    // further keys would act. The window itself has to hold it instead. form1 is asked, not the
    // application, because the results window has opened by now.
    QCOMPARE(form1->focusWidget(), form1);

    // Keys on the window itself press nothing.
    QTest::keyClick(form1, Qt::Key_Return);
    QTest::keyClick(form1, Qt::Key_Space);
    QVERIFY(form1->isVisible());
    QCOMPARE(memoText(), u"\n"_s);
}

void TestTForm1::startAgainMidPass()
{
    QuestionAnswers answers(QuestionAnswers::Answer::Discard);
    // Completes the pass, leaving results that were not printed; closing form2 next therefore
    // asks, and the Discard made above lets it close.
    pressNext(FinishStep);
    form2->close();
    QTest::mouseClick(control(*form1, "Button3"), Qt::LeftButton);
    QCOMPARE(memoText(), QString()); // no instructions the second time
    QVERIFY(control(*form1, "Button2")->isEnabled());
    QVERIFY(control(*form1, "Button3")->isEnabled());

    // After Start again the memo is empty at step 0, so the first press shows statement 1 and the
    // 31st statement 31.
    pressNext(31);
    QCOMPARE(memoText(), Questions[31].toString() + u'\n');
    QTest::mouseClick(control(*form1, "Button3"), Qt::LeftButton);
    QCOMPARE(state->QuestionNo(), 0);
    QCOMPARE(memoText(), QString());
    QVERIFY(control(*form1, "Button3")->isEnabled());
    QVERIFY(!form2->isVisible()); // Start again leaves the results alone
    // Asked for the results window's unprinted results, then for the
    // answers of the pass under way; not when Start again ended nothing.
    QCOMPARE(answers.asked().size(), 2);

    pressNext(1);
    QCOMPARE(memoText(), Questions[1].toString() + u'\n');
    // Together with the press above this makes QuestionCount + 1 presses, a whole second pass, and
    // the results window has to open again.
    pressNext(QuestionCount);
    QVERIFY(form2->isVisible());
    QVERIFY(form2->windowState() & Qt::WindowMaximized);
}

void TestTForm1::typingIntoTheMemoIsIgnored()
{
    auto *memo = control<QTextEdit>(*form1, "Memo1");
    pressNext(3);
    memo->setFocus();
    QTest::keyClicks(memo, u"typed over"_s);
    QTest::keyClick(memo, Qt::Key_Return);
    // Shows that the typing did get into the memo; without this the check below, that Next
    // replaces the text, would prove nothing.
    QVERIFY(memoText() != Questions[3].toString() + u'\n');

    pressNext(1);
    QCOMPARE(memoText(), Questions[4].toString() + u'\n');
    QCOMPARE(state->QuestionNo(), 4);
}

void TestTForm1::instructionsFitTheMemo()
{
    // Twelve lines of instructions, each on one line of the memo and all in
    // sight without scrolling.
    auto *memo = control<QTextEdit>(*form1, "Memo1");
    QTextDocument *document = memo->document();
    for (int line = 0; line < 12; ++line) {
        // Each line of the instructions is a paragraph of its own, so a layout of more than one
        // line means that it was wrapped.
        const QTextBlock block = document->findBlockByNumber(line);
        QCOMPARE(block.layout()->lineCount(), 1);
    }
    // The twelfth line ends where the empty line after it begins.
    const QTextBlock afterLast = document->findBlockByNumber(12);
    const qreal bottom = document->documentLayout()->blockBoundingRect(afterLast).top();
    QVERIFY2(bottom <= memo->viewport()->height(),
             qPrintable(u"%1 > %2"_s.arg(bottom).arg(memo->viewport()->height())));
}

void TestTForm1::captionsFitTheirControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << u"Label4"_s;
    QTest::newRow("5") << u"Label1"_s;
    QTest::newRow("10") << u"Label5"_s;
    QTest::newRow("Next") << u"Button2"_s;
    QTest::newRow("Start again") << u"Button3"_s;
    QTest::newRow("Exit") << u"Button1"_s;
}

void TestTForm1::captionsFitTheirControls()
{
    QFETCH(QString, name);
    // captionMisfit() gives a description of what does not fit, or an empty string when the
    // caption fits.
    const QString misfit = captionMisfit(*control(*form1, name.toLatin1().constData()));
    QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
}

void TestTForm1::closingEndsTheProgramWhileResultsAreOpen()
{
    QuestionAnswers answers(QuestionAnswers::Answer::Discard);
    pressNext(FinishStep);
    QVERIFY(form2->isVisible());

    bool timedOut = false;
    // Queued so that the close happens inside exec(). The results window is still open then, so
    // the program cannot end merely because its last window closed: closing form1 has to end it.
    QTimer::singleShot(0, form1, [this] { form1->close(); });
    // Keeps a program that does not end from hanging the test: after five seconds exec() returns 1
    // and the flag tells why.
    QTimer::singleShot(5000, form1, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!timedOut);
}

void TestTForm1::disabledButtonsLookDisabled_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("textColor");
    QTest::addColumn<bool>("disabledAtStart");

    QTest::newRow("Start again during the first pass") << u"Button3"_s << QColor(Qt::black) << true;
    QTest::newRow("Next after item 100") << u"Button2"_s << QColor(0xFF, 0x00, 0xFF) << false;
}

void TestTForm1::disabledButtonsLookDisabled()
{
    QFETCH(QString, name);
    QFETCH(QColor, textColor);
    QFETCH(bool, disabledAtStart);
    QWidget *button = control(*form1, name.toLatin1().constData());
    const QRect area = rectIn(*form1, *button);

    // One complete pass switches both buttons the opposite way: Start again goes from disabled to
    // enabled, Next from enabled to disabled. The same two pictures therefore serve both rows, and
    // disabledAtStart says which is which.
    const QImage before = rendered(*form1);
    pressNext(FinishStep);
    const QImage after = rendered(*form1);
    const QImage &enabled = disabledAtStart ? after : before;
    const QImage &disabled = disabledAtStart ? before : after;
    // Counts pixels of the exact text colour, so the enabled picture proves that the caption can
    // be found this way before its absence means anything.
    QVERIFY(pixelsOf(enabled, area, textColor) > 20);
    QCOMPARE(pixelsOf(disabled, area, textColor), 0);
}

void TestTForm1::focusStandsOutOnTheTeal_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Exit") << u"Button1"_s;
    QTest::newRow("Next") << u"Button2"_s;
    QTest::newRow("track bar") << u"TrackBar2"_s;
}

void TestTForm1::focusStandsOutOnTheTeal()
{
    // The outermost ring of the control's pixels borders on the window's teal:
    // with the focus it must stand out from the teal by at least 3 : 1, and
    // differ from the ring without the focus.
    QFETCH(QString, name);
    QWidget *widget = control(*form1, name.toLatin1().constData());
    const QRect area = rectIn(*form1, *widget);
    // The picture without the focus needs it on some other control: Exit, or Next when Exit is the
    // one under test.
    focusByTab(name == u"Button1" ? "Button2" : "Button1");
    const QImage unfocused = rendered(*form1);
    focusByTab(name.toLatin1().constData());
    const QImage focused = rendered(*form1);

    // Samples the bare window just right of the emblem and below the control. The emblem covers x
    // 0 to 96 and Exit ends at y 320, so for Exit this is the pixel at 98, 322.
    const QColor teal = focused.pixelColor(rectIn(*form1, *control(*form1, "Image1")).right() + 2,
                                           area.bottom() + 2);
    QCOMPARE(teal, QColor(0x00, 0x80, 0x80));
    QList<QPoint> ring;
    // Two pixels are left out at each end of a side, where corners may be rounded. For Exit, 137 x
    // 33, that makes 2 * 133 + 2 * 29 = 324 points.
    for (int x = area.left() + 2; x <= area.right() - 2; ++x)
        ring << QPoint(x, area.top()) << QPoint(x, area.bottom());
    for (int y = area.top() + 2; y <= area.bottom() - 2; ++y)
        ring << QPoint(area.left(), y) << QPoint(area.right(), y);
    int changed = 0;
    for (const QPoint &point : std::as_const(ring)) {
        const double contrast = contrastRatio(focused.pixelColor(point), teal);
        QVERIFY2(contrast >= 3.0,
                 qPrintable(u"%1 at (%2, %3): %4 : 1"_s.arg(focused.pixelColor(point).name())
                                .arg(point.x())
                                .arg(point.y())
                                .arg(contrast)));
        changed += focused.pixelColor(point) != unfocused.pixelColor(point);
    }
    // Not some but all points of the ring have to change with the focus.
    QCOMPARE(changed, ring.size());
}

void TestTForm1::trackBarTicksStayBlackWithFocus()
{
    // The ticks stand below the groove, in the lower third of the track bar.
    auto *trackBar = control<QSlider>(*form1, "TrackBar2");
    const QRect area = rectIn(*form1, *trackBar);
    // Inset by two pixels to stay clear of the focus ring, which may change. With a height of 25
    // the strip starts 25 * 2 / 3 = 16 rows down and is 25 / 3 - 2 = 6 rows high.
    const QRect ticks(area.left() + 2, area.top() + area.height() * 2 / 3, area.width() - 4,
                      area.height() / 3 - 2);
    focusByTab("Button2");
    const QImage unfocused = rendered(*form1);
    focusByTab("TrackBar2");
    const QImage focused = rendered(*form1);

    const int black = pixelsOf(unfocused, ticks, Qt::black);
    // The scale runs from 0 to 10, which makes 11 ticks of at least one black pixel each.
    QVERIFY2(black >= 11, qPrintable(QString::number(black))); // a tick at every value
    QCOMPARE(pixelsOf(focused, ticks, Qt::black), black);
    QCOMPARE(focused.copy(ticks), unfocused.copy(ticks));
}

void TestTForm1::heldKeyPressesNextOnce_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Repeats>("repeats");
    QTest::newRow("Enter, repeats flagged") << Qt::Key_Return << Repeats::Flagged;
    QTest::newRow("Space, repeats flagged") << Qt::Key_Space << Repeats::Flagged;
    QTest::newRow("Enter, repeats unflagged") << Qt::Key_Return << Repeats::Unflagged;
    QTest::newRow("Space, repeats unflagged") << Qt::Key_Space << Repeats::Unflagged;
}

void TestTForm1::heldKeyPressesNextOnce()
{
    QFETCH(Qt::Key, key);
    QFETCH(Repeats, repeats);
    focusByTab("Button2");
    holdKey(QApplication::focusWidget(), key, 30, repeats);
    // The press may take effect a moment after the key is let go, so its result is waited for.
    // Thirty repeats that counted would have taken the step well past 1.
    QTRY_COMPARE(state->QuestionNo(), 1);
    QCOMPARE(memoText(), Questions[1].toString() + u'\n');

    // Pressed again, it goes on, one item a press.
    holdKey(QApplication::focusWidget(), key, 30, repeats);
    QTRY_COMPARE(state->QuestionNo(), 2);
}

void TestTForm1::keyAfterSpaceKeepsItsClick_data()
{
    QTest::addColumn<Qt::Key>("next");
    QTest::newRow("Tab") << Qt::Key_Tab;
    QTest::newRow("Enter") << Qt::Key_Return;
}

// A quick typist's Space, released as the window system reports it, then at
// once another key: the Space's click comes first.
void TestTForm1::keyAfterSpaceKeepsItsClick()
{
    QFETCH(Qt::Key, next);
    focusByTab("Button2");
    holdKey(QApplication::focusWidget(), Qt::Key_Space, 0, Repeats::Unflagged);
    // The release alone has not clicked yet: it could still be followed by a repeat of a held key.
    // The click has to come with the next key, not be lost to it.
    QCOMPARE(state->QuestionNo(), 0);
    QTest::keyClick(QApplication::focusWidget(), next);
    // Space counts once in both rows. Tab then merely moves the focus, which leaves step 1, while
    // Enter presses Next itself and makes it 2.
    QCOMPARE(state->QuestionNo(), next == Qt::Key_Tab ? 1 : 2);
    QCOMPARE(memoText(), Questions[state->QuestionNo()].toString() + u'\n');
}

void TestTForm1::enterOnTheTrackBarPressesNext_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("repeats");
    QTest::addColumn<Repeats>("how");
    QTest::newRow("Enter") << Qt::Key_Return << 0 << Repeats::Flagged;
    QTest::newRow("keypad Enter") << Qt::Key_Enter << 0 << Repeats::Flagged;
    QTest::newRow("Enter held, repeats flagged") << Qt::Key_Return << 30 << Repeats::Flagged;
    QTest::newRow("Enter held, repeats unflagged") << Qt::Key_Return << 30 << Repeats::Unflagged;
    QTest::newRow("keypad Enter held, repeats unflagged")
        << Qt::Key_Enter << 30 << Repeats::Unflagged;
}

// A keyboard user rates and presses Enter: two keys a statement.
void TestTForm1::enterOnTheTrackBarPressesNext()
{
    QFETCH(Qt::Key, key);
    QFETCH(int, repeats);
    QFETCH(Repeats, how);
    focusByTab("TrackBar2");
    auto *trackBar = control<QSlider>(*form1, "TrackBar2");
    holdKey(trackBar, key, repeats, how);
    // No waiting here, unlike on the button: Enter on the track bar has to have done its work by
    // the time the key is let go.
    QCOMPARE(state->QuestionNo(), 1);
    QCOMPARE(memoText(), Questions[1].toString() + u'\n');

    // Takes the rating from 5 to 6, so Answers()[1] tells the user's rating from the untouched
    // position.
    QTest::keyClick(trackBar, Qt::Key_Right);
    holdKey(trackBar, key, repeats, how);
    QCOMPARE(state->QuestionNo(), 2);
    QCOMPARE(state->Answers()[1], 6); // the rating given, not one of the keys
    QCOMPARE(QApplication::focusWidget(), trackBar);
}

void TestTForm1::enterOnTheTrackBarAfterTheLastItem()
{
    QSignalSpy completed(form1, &TForm1::questionnaireCompleted);
    pressNext(QuestionCount + 1);
    QVERIFY(form2->isVisible());
    QCOMPARE(completed.count(), 1);
    // The results drawn, then back to the questionnaire.
    QTest::mouseClick(control(*form2, "Button1"), Qt::LeftButton);
    // The bars are there only once that button was clicked, so their number tells later whether
    // the results window was reset.
    auto *chart = control<BarChart>(*form2, "Chart1");
    QCOMPARE(chart->chartGeometry().bars.size(), CategoryCount);
    form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1));
    auto *trackBar = control<QSlider>(*form1, "TrackBar2");
    trackBar->setFocus();
    // With the pass complete, Enter must neither move the step on nor report a second completion,
    // which would clear the chart.
    QTest::keyClick(trackBar, Qt::Key_Return);
    QCOMPARE(state->QuestionNo(), FinishStep);
    QCOMPARE(trackBar->value(), 5);
    // Nothing completed again: the results window keeps its bars.
    QCOMPARE(completed.count(), 1);
    QCOMPARE(chart->chartGeometry().bars.size(), CategoryCount);
    QVERIFY(!control(*form2, "Button1")->isEnabled());
}

// Pupils double-click buttons as they would icons: each double click is one
// press of Next, and no statement goes by unseen.
void TestTForm1::doubleClickOnNextAnswersOneItem()
{
    auto *next = control(*form1, "Button2");
    for (int i = 1; i <= 3; ++i) {
        // Two clicks 80 ms apart are one press, so the step rises by one a round; the triple click
        // after the loop also counts once.
        clickRepeatedly(next, 2, 80);
        QCOMPARE(state->QuestionNo(), i);
    }
    clickRepeatedly(next, 3, 80);
    QCOMPARE(state->QuestionNo(), 4);
    // Just beyond the double-click interval the two clicks are separate presses, hence 4 + 2 = 6.
    clickRepeatedly(next, 2, doubleClickInterval() + 50);
    QCOMPARE(state->QuestionNo(), 6);
}

// A fast pupil rates on the track bar between presses of Next that come well
// within the double-click interval of each other: every press counts.
void TestTForm1::quickPassByMouseReachesTheResults()
{
    QSignalSpy completed(form1, &TForm1::questionnaireCompleted);
    QWidget *next = control(*form1, "Button2");
    auto *trackBar = control<QSlider>(*form1, "TrackBar2");
    // Two presses of Next lie 74 + 74 = 148 ms apart, with one click on the track bar between
    // them. The interval has to be longer than that, or the test would not try what it is about.
    QVERIFY(doubleClickInterval() > 150);
    // Left of the handle: each click there takes the rating down a step.
    QStyleOptionSlider option;
    // QSlider's own initStyleOption() is protected, so the option is filled in by hand with what
    // the style needs to place the groove.
    option.initFrom(trackBar);
    option.orientation = Qt::Horizontal;
    option.maximum = trackBar->maximum();
    option.sliderPosition = trackBar->value();
    option.tickPosition = trackBar->tickPosition();
    option.subControls = QStyle::SC_All;
    const QRect groove = trackBar->style()->subControlRect(QStyle::CC_Slider, &option,
                                                           QStyle::SC_SliderGroove, trackBar);
    // On the groove, near its left end: the rating goes down a page a click.
    const QPoint low(groove.left() + 2, groove.center().y());
    // Moves the event clock beyond the double-click interval, so that the first click cannot pair
    // up with an earlier one.
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval + 1;
    clickAt(next, next->rect().center(), 1);
    for (int item = 1; item <= QuestionCount; ++item) {
        clickAt(trackBar, low, 74);
        clickAt(next, next->rect().center(), 74);
        QCOMPARE(state->QuestionNo(), item + 1);
    }
    QCOMPARE(completed.count(), 1);
    QVERIFY(form2->isVisible());
    // The track bar's clicks counted too.
    QCOMPARE(state->Answers()[1], 3);
    // A click on the groove takes off a page of 2, and the position carries over: 5 becomes 3 for
    // the first statement and 1 for the second.
    QCOMPARE(state->Answers()[2], 1);
}

// ByExit and ByCloseBox close the window when nothing holds it; ByStartAgain leaves it open and
// resets the pass, so the test judges the two kinds differently.
enum class Leave { ByExit, ByCloseBox, ByStartAgain };
Q_DECLARE_METATYPE(Leave)

void TestTForm1::askedBeforeWorkIsLost_data()
{
    using Answer = QuestionAnswers::Answer;
    QTest::addColumn<int>("firstPass"); // presses of Next
    QTest::addColumn<bool>("printed"); // the completed pass's results
    QTest::addColumn<int>("secondPass"); // presses of Next after Start again; -1: none
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("workKept");

    // Nothing answered yet: Exit ends the program at once.
    QTest::newRow("instructions, Exit")
        << 0 << false << -1 << Leave::ByExit << Answer::Keep << false << false;
    // One press only leaves the instructions, so no statement is answered and there is nothing to
    // ask about.
    QTest::newRow("item 1 on display, close box")
        << 1 << false << -1 << Leave::ByCloseBox << Answer::Keep << false << false;
    // Answers of a pass under way.
    for (const auto &[name, answer, kept] :
         {std::tuple{"keep", Answer::Keep, true}, std::tuple{"Enter", Answer::Enter, true},
          std::tuple{"Space", Answer::Space, true}, std::tuple{"Escape", Answer::Escape, true},
          std::tuple{"let go", Answer::Discard, false}}) {
        // Two presses answer statement 1, enough to ask. Enter, Space and Escape all have to keep
        // the work: a key hit without thinking must not lose it.
        QTest::addRow("item 2, Exit, %s", name)
            << 2 << false << -1 << Leave::ByExit << answer << true << kept;
        // The first pass counts as printed here, so the one question can only be about the answers
        // of the second.
        QTest::addRow("second pass, item 5, Start again, %s", name)
            << FinishStep << true << 5 << Leave::ByStartAgain << answer << true << kept;
    }
    QTest::newRow("item 100, close box, let go")
        << 100 << false << -1 << Leave::ByCloseBox << Answer::Discard << true << false;
    // Results that were not printed.
    QTest::newRow("complete, Exit, keep")
        << FinishStep << false << -1 << Leave::ByExit << Answer::Keep << true << true;
    QTest::newRow("complete, close box, let go")
        << FinishStep << false << -1 << Leave::ByCloseBox << Answer::Discard << true << false;
    // Start again opened a fresh pass, but the first pass's results are still unprinted, so Exit
    // has to ask although nothing new is answered.
    QTest::newRow("restarted, Exit, Escape")
        << FinishStep << false << 0 << Leave::ByExit << Answer::Escape << true << true;
    QTest::newRow("printed, Exit")
        << FinishStep << true << -1 << Leave::ByExit << Answer::Keep << false << false;
    QTest::newRow("printed, restarted, close box")
        << FinishStep << true << 0 << Leave::ByCloseBox << Answer::Keep << false << false;
    // Start again where no answers would be lost.
    QTest::newRow("complete, Start again")
        << FinishStep << false << -1 << Leave::ByStartAgain << Answer::Keep << false << false;
    // One press into the second pass no statement is answered yet. The unprinted results do not
    // matter either, as Start again leaves them in their window.
    QTest::newRow("second pass, item 1 on display, Start again")
        << FinishStep << false << 1 << Leave::ByStartAgain << Answer::Keep << false << false;
}

void TestTForm1::askedBeforeWorkIsLost()
{
    QFETCH(int, firstPass);
    QFETCH(bool, printed);
    QFETCH(int, secondPass);
    QFETCH(Leave, leave);
    QFETCH(QuestionAnswers::Answer, answer);
    QFETCH(bool, asks);
    QFETCH(bool, workKept);

    pressNext(firstPass);
    if (printed)
        emit form2->unprintedResultsChanged(false); // as a page accepted by the printer reports
    // -1 leaves Start again out, while 0 clicks it and presses Next no further. No QuestionAnswers
    // exists yet, so this click must not raise a question; after a complete pass it does not.
    if (secondPass >= 0) {
        QTest::mouseClick(control(*form1, "Button3"), Qt::LeftButton);
        pressNext(secondPass);
    }
    // Taken before leaving, to show below whether the pass stayed where it was.
    const int questionNo = state->QuestionNo();

    QuestionAnswers answers(answer);
    switch (leave) {
    case Leave::ByExit:
        QTest::mouseClick(control(*form1, "Button1"), Qt::LeftButton);
        break;
    case Leave::ByCloseBox:
        form1->close();
        break;
    case Leave::ByStartAgain:
        QTest::mouseClick(control(*form1, "Button3"), Qt::LeftButton);
        break;
    }
    QCOMPARE(answers.asked().size(), asks ? 1 : 0);
    // Start again goes back to step 0 unless the work is kept. Leaving by Exit or the close box is
    // seen in the window instead, and the step stays the same even when the window closes.
    if (leave == Leave::ByStartAgain) {
        QCOMPARE(state->QuestionNo(), workKept ? questionNo : 0);
    } else {
        QCOMPARE(form1->isVisible(), workKept);
        QCOMPARE(state->QuestionNo(), questionNo);
    }
}

// The second click of a double click on Exit meets the open question (or
// nothing), never a second question.
void TestTForm1::doubleClickOnExitAsksOnce()
{
    // The second press answers statement 1; without an answer Exit would close at once and ask
    // nothing.
    pressNext(2);
    QuestionAnswers answers(QuestionAnswers::Answer::Keep);
    clickRepeatedly(control(*form1, "Button1"), 2, 80);
    QCOMPARE(answers.asked().size(), 1);
    QVERIFY(form1->isVisible());
    // The button that keeps the work comes first, the one that leaves second.
    QCOMPARE(answers.lastButtons(), QStringList({u"Продолжить тест"_s, u"Выйти"_s}));
}

// Both windows ask before unprinted results go, and the button that keeps
// them says so in the same words in both: what is kept, not where to stay.
void TestTForm1::unprintedResultsAreKeptAlikeInBothWindows()
{
    pressNext(FinishStep);
    QVERIFY(form2->isVisible());
    // Keep holds both windows open, so the same unprinted results can be asked about twice, first
    // by form2 and then by form1.
    QuestionAnswers answers(QuestionAnswers::Answer::Keep);
    form2->close();
    QCOMPARE(answers.asked().size(), 1);
    // The first button is the one that keeps. value(0) gives an empty text if there were no
    // buttons, which the last check then reports.
    const QString keptByResults = answers.lastButtons().value(0);
    QTest::mouseClick(control(*form1, "Button1"), Qt::LeftButton);
    QCOMPARE(answers.asked().size(), 2);
    const QString keptByQuestionnaire = answers.lastButtons().value(0);
    QVERIFY(form1->isVisible() && form2->isVisible());
    QCOMPARE(keptByQuestionnaire, keptByResults);
    QVERIFY2(keptByResults.contains(u"результат"_s, Qt::CaseInsensitive),
             qPrintable(keptByResults));
}

// When the desktop session ends, nothing asks: the program ends with the
// session, and a question already open lets the work go.
void TestTForm1::sessionEndIsNotHeldUp()
{
    pressNext(2);
    // QGuiApplication owns its session manager as a child object; the signal below needs one to
    // pass along.
    auto *session = qApp->findChild<QSessionManager *>();
    QVERIFY(session);

    bool wasAsked = false;
    // The timer fires inside the question's own event loop, since form1->close() below does not
    // return while the question is open. It notes that a message box is up, then announces the end
    // of the session as the desktop would.
    QTimer::singleShot(0, form1, [&] {
        wasAsked = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr;
        emit qApp->commitDataRequest(*session);
    });
    // Returns only after the question has gone, so the checks that follow see its outcome: the box
    // closed and the window with it.
    form1->close();
    QVERIFY(wasAsked);
    QVERIFY(!form1->isVisible());
    QVERIFY(!QApplication::activeModalWidget());

    form1->show();
    // The statement's answer is still there, so Exit would normally ask. Keep would then hold the
    // window open, so a question that did come up would fail both checks.
    QuestionAnswers answers(QuestionAnswers::Answer::Keep);
    QTest::mouseClick(control(*form1, "Button1"), Qt::LeftButton);
    QVERIFY(answers.asked().isEmpty());
    QVERIFY(!form1->isVisible());
}

PROFTEST_TEST_MAIN(TestTForm1)

#include "tst_tform1.moc"
