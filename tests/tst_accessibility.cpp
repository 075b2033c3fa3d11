#include "barchart.h"
#include "barseries.h"
#include "categories.h"
#include "chartgeometry.h"
#include "contacts.h"
#include "controls.h"
#include "errorboxes.h"
#include "noprintserver.h"
#include "proftestapplication.h"
#include "programfixture.h"
#include "questionanswers.h"
#include "questiontexts.h"
#include "scorelists.h"
#include "spokenresults.h"
#include "spokenstatus.h"
#include "testmain.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QAccessibleInterface *accessible(QWidget *window, const char *name)
{
    return QAccessible::queryAccessibleInterface(control(*window, name));
}

const QRegularExpression Cyrillic(u"[А-Яа-я]{3}"_s);

} // namespace

class TestAccessibility : public QObject, public ProgramFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void everyNameHoldsItsCaption();
    void windowsAreWindows();
    void trackBarTellsItsItemAndValue();
    void eachStatementIsHeard_data();
    void eachStatementIsHeard();
    void chartSaysTheRanking();
    void keyboardAlone();
    void startSaysHowToBegin_data();
    void startSaysHowToBegin();
    void statusesWhereTheFocusGoes_data();
    void statusesWhereTheFocusGoes();

private:
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, key, modifiers);
    }

    NoPrintServer m_noPrintServer;
};

void TestAccessibility::init()
{
    startProgram();
    program->show();
    form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1));
}

void TestAccessibility::cleanup()
{
    SpokenStatus::setListeningForTesting(std::nullopt);
    endProgram();
}

void TestAccessibility::controls_data()
{
    QTest::addColumn<bool>("results");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<bool>("described");

    QTest::newRow("memo") << false << u"Memo1"_s << QAccessible::EditableText << true;
    QTest::newRow("emblem") << false << u"Image1"_s << QAccessible::Graphic << false;
    QTest::newRow("track bar") << false << u"TrackBar2"_s << QAccessible::Slider << true;
    QTest::newRow("Next") << false << u"Button2"_s << QAccessible::Button << true;
    QTest::newRow("Start again") << false << u"Button3"_s << QAccessible::Button << true;
    QTest::newRow("Exit") << false << u"Button1"_s << QAccessible::Button << true;
    QTest::newRow("chart") << true << u"Chart1"_s << QAccessible::Chart << true;
    QTest::newRow("Result") << true << u"Button1"_s << QAccessible::Button << true;
    QTest::newRow("congratulation") << true << u"Memo1"_s << QAccessible::EditableText << true;
    QTest::newRow("results Exit") << true << u"Button2"_s << QAccessible::Button << true;
    QTest::newRow("categories") << true << u"Memo2"_s << QAccessible::EditableText << true;
    QTest::newRow("Printout") << true << u"Button3"_s << QAccessible::Button << true;
}

void TestAccessibility::controls()
{
    QFETCH(bool, results);
    QFETCH(QString, name);
    QAccessibleInterface *control
        = accessible(results ? static_cast<QWidget *>(form2) : form1, name.toLatin1().constData());
    QVERIFY(control);

    QTEST(control->role(), "role");
    // Russian wherever the control's caption leaves room for it.
    const QString said
        = control->text(QAccessible::Name) + u' ' + control->text(QAccessible::Description);
    QVERIFY2(said.contains(Cyrillic), qPrintable(said));
    QFETCH(bool, described);
    if (described) {
        const QString description = control->text(QAccessible::Description);
        QVERIFY2(description.contains(Cyrillic), qPrintable(description));
    }
}

// What a sighted helper reads on a control is in its name, for voice
// control and for talking about it: the caption without its arrows.
void TestAccessibility::everyNameHoldsItsCaption()
{
    form2->Show(scoresOf(VariedScores), SomeCompletionTime);
    int captions = 0;
    for (QWidget *window : {static_cast<QWidget *>(form1), static_cast<QWidget *>(form2)}) {
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            QString caption;
            if (auto *button = qobject_cast<QAbstractButton *>(widget))
                caption = button->text();
            else if (auto *label = qobject_cast<QLabel *>(widget))
                caption = label->text();
            caption = caption.remove(u'&').remove(u">>>"_s).trimmed();
            if (caption.isEmpty())
                continue;
            ++captions;
            const QString name
                = QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
            QVERIFY2(name.startsWith(caption) || name.contains(u' ' + caption),
                     qPrintable(widget->objectName() + u": "_s + name));
        }
    }
    QCOMPARE(captions, 9); // the six buttons and the scale's three digits
    // The chart's caption is its title.
    QVERIFY(accessible(form2, "Chart1")->text(QAccessible::Name).startsWith(u"Результат."_s));
}

void TestAccessibility::windowsAreWindows()
{
    form2->Show(scoresOf(VariedScores), SomeCompletionTime);
    QAccessibleInterface *questionnaire = QAccessible::queryAccessibleInterface(form1);
    QCOMPARE(questionnaire->role(), QAccessible::Window);
    QCOMPARE(questionnaire->text(QAccessible::Name), form1->windowTitle());

    QAccessibleInterface *results = QAccessible::queryAccessibleInterface(form2);
    QCOMPARE(results->role(), QAccessible::Window);
    const QString name = results->text(QAccessible::Name);
    QVERIFY2(name.startsWith(u"Результаты тестирования"_s), qPrintable(name));
    // The contacts of the title are heard in the congratulation, not each
    // time the window comes to the front.
    QVERIFY2(!name.contains(ContactTelephone) && !name.contains(ContactEmail), qPrintable(name));
}

void TestAccessibility::trackBarTellsItsItemAndValue()
{
    QAccessibleInterface *trackBar = accessible(form1, "TrackBar2");
    QAccessibleValueInterface *value = trackBar->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 5);
    QCOMPARE(value->minimumValue().toInt(), 0);
    QCOMPARE(value->maximumValue().toInt(), 10);
    QCOMPARE(trackBar->text(QAccessible::Name), u"Оценка"_s);
    const QString scale = u"0 — совсем не хочу, 10 — очень хочу"_s;
    QVERIFY(trackBar->text(QAccessible::Description).contains(scale));

    // The statement, its place, and the scale at the first statement only.
    auto *next = control<QPushButton>(*form1, "Button2");
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(trackBar->text(QAccessible::Name), Questions[1].toString());
    QVERIFY(trackBar->text(QAccessible::Description).startsWith(u"Утверждение 1 из 100. "_s));
    QVERIFY(trackBar->text(QAccessible::Description).contains(scale));
    control<QSlider>(*form1, "TrackBar2")->setValue(8);
    QCOMPARE(value->currentValue().toInt(), 8);
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(trackBar->text(QAccessible::Description), u"Утверждение 2 из 100"_s);
}

void TestAccessibility::eachStatementIsHeard_data()
{
    QTest::addColumn<QString>("pressedBy");
    QTest::addColumn<bool>("listening"); // a screen reader
    for (const bool listening : {true, false}) {
        const char *reader = listening ? "with a screen reader" : "without";
        for (const char *pressedBy : {"Space on Next", "Enter on the track bar", "a click on Next"})
            QTest::addRow("%s, %s", pressedBy, reader) << QString::fromUtf8(pressedBy) << listening;
    }
}

// A screen reader presents a control that takes the focus, with its name and
// value; it does not present the memo's new text, and Qt 6.4 sends a change of
// name without the name. So each statement comes as the track bar taking the
// focus, named by the statement in full, with its number, however Next was
// pressed. (The AT-SPI test watches what a screen reader gets.)
void TestAccessibility::eachStatementIsHeard()
{
    QFETCH(QString, pressedBy);
    QFETCH(bool, listening);
    SpokenStatus::setListeningForTesting(listening);
    auto *next = control<QPushButton>(*form1, "Button2");
    auto *trackBar = control<QSlider>(*form1, "TrackBar2");
    if (pressedBy == u"Enter on the track bar")
        trackBar->setFocus();
    else
        next->setFocus();
    QSignalSpy focusChanges(qApp, &QApplication::focusChanged);
    for (int item = 1; item <= QuestionCount; ++item) {
        focusChanges.clear();
        const bool hadFocus = trackBar->hasFocus();
        const QAccessible::Id before
            = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(trackBar));
        if (pressedBy == u"a click on Next")
            QTest::mouseClick(next, Qt::LeftButton);
        else if (pressedBy == u"Space on Next")
            QTest::keyClick(next, Qt::Key_Space);
        else
            QTest::keyClick(trackBar, Qt::Key_Return);
        QCOMPARE(state->QuestionNo(), item);
        QCOMPARE(QApplication::focusWidget(), trackBar);
        if (hadFocus) {
            // A screen reader says a control once as it takes the focus: the
            // track bar comes to it as a new object, and only to one that
            // listens.
            QCOMPARE(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(trackBar))
                         != before,
                     listening);
        } else {
            QVERIFY(!focusChanges.isEmpty());
            QCOMPARE(focusChanges.last().at(1).value<QWidget *>(), trackBar);
        }
        const QString statement = Questions[item].toString();
        QVERIFY(statement.startsWith(QString::number(item) + u". "_s));
        QCOMPARE(accessible(form1, "TrackBar2")->text(QAccessible::Name), statement);
        if (pressedBy != u"Enter on the track bar")
            next->setFocus();
    }
    // Complete: the focus stays with the window, and the track bar rates nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(state->QuestionNo(), FinishStep);
    QCOMPARE(QApplication::focusWidget(), form1);
    QCOMPARE(accessible(form1, "TrackBar2")->text(QAccessible::Name), u"Оценка"_s);
}

void TestAccessibility::chartSaysTheRanking()
{
    form2->Show(scoresOf(VariedScores), SomeCompletionTime);
    form2->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form2));
    QWidget *chartWidget = control(*form2, "Chart1");
    QAccessibleInterface *chart = QAccessible::queryAccessibleInterface(chartWidget);
    QCOMPARE(chart->text(QAccessible::Name), u"Результат. Диаграмма пуста"_s);
    QVERIFY(!chart->state().focusable);

    QTest::keyClick(control(*form2, "Button1"), Qt::Key_Space);
    QCOMPARE(QApplication::focusWidget(), chartWidget);
    QVERIFY(chart->state().focused);
    // The three best, then all twenty from the highest; equal scores share
    // their place, named in the order of the categories, as on the printed page.
    QCOMPARE(chart->text(QAccessible::Name),
             u"Результат. 1 место: Героический труд — 30 баллов; 2 место: Образование — 27 баллов; "
             u"3 место: Торговля — 25 баллов"_s);
    const QString description = chart->text(QAccessible::Description);
    QVERIFY2(description.startsWith(
                 u"Все направления, от большего балла к меньшему: 1 место: Героический труд — 30 "
                 u"баллов; 2 место: Образование — 27 баллов; 3 место: Торговля — 25 баллов; "
                 u"4 место: Управление — 22 балла; 5 место: Рабочие — 18 баллов;"_s),
             qPrintable(description));
    QVERIFY2(
        description.contains(u"; 14 место: Транспорт — 1 балл; 15–16 место: Медицина и "
                             u"Домашнее хозяйство — по 0 баллов; 17 место: Наука — -3 балла;"_s),
        qPrintable(description));
    QVERIFY2(description.endsWith(u"; 20 место: Юристы, политологи — -20 баллов."_s),
             qPrintable(description));

    // A new pass empties the chart again.
    form2->Show(scoresOf({3, 9, 5, 5, 9}), SomeCompletionTime);
    QCOMPARE(chart->text(QAccessible::Name), u"Результат. Диаграмма пуста"_s);
    QVERIFY(!chart->state().focusable);

    // Ties are shared places, and a tie with the third is among the best, as
    // it is bold on the page.
    QTest::keyClick(control(*form2, "Button1"), Qt::Key_Space);
    QCOMPARE(chart->text(QAccessible::Name),
             u"Результат. 1–2 место: Наука и Духовность — по 9 баллов; "
             u"3–4 место: Медицина и Торговля — по 5 баллов"_s);

    // However many tie, the name stays short; the description names them all.
    form2->Show(scoresOf({}), SomeCompletionTime);
    QTest::keyClick(control(*form2, "Button1"), Qt::Key_Space);
    QCOMPARE(chart->text(QAccessible::Name),
             u"Результат. 1–20 место: Странствия, Наука, Медицина, Торговля, Духовность и ещё 15 "
             u"направлений с тем же баллом — по 0 баллов"_s);
    for (int k = 1; k <= CategoryCount; ++k)
        QVERIFY(chart->text(QAccessible::Description).contains(spokenCategoryName(k)));
}

void TestAccessibility::keyboardAlone()
{
    auto *trackBar = control<QSlider>(*form1, "TrackBar2");
    // Exit has the focus; Tab reaches Next. From the first statement on, the
    // track bar has the focus: rate, Enter.
    key(Qt::Key_Tab);
    key(Qt::Key_Space);
    for (int item = 1; item <= QuestionCount; ++item) {
        QCOMPARE(QApplication::focusWidget(), trackBar);
        key(item % 2 ? Qt::Key_End : Qt::Key_Home);
        key(Qt::Key_Return);
    }
    QCOMPARE(state->QuestionNo(), FinishStep);
    QCOMPARE(state->Answers()[1], 10);
    QCOMPARE(state->Answers()[2], 0);

    // The results window comes up with Result in the focus.
    QVERIFY(QTest::qWaitForWindowActive(form2));
    key(Qt::Key_Space);
    QCOMPARE(control<BarChart>(*form2, "Chart1")->Series1().points().size(), CategoryCount);
    QCOMPARE(QApplication::focusWidget(), control(*form2, "Chart1"));

    // On to Printout, past Exit and the two texts; no printer here, so the
    // error box comes up and Enter closes it.
    while (QApplication::focusWidget() != control<QWidget>(*form2, "Button3"))
        key(Qt::Key_Tab);
    const QString shown = answerMessageBox([this] { key(Qt::Key_Space); });
    QVERIFY(!shown.isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
    // A window manager gives the activation back when the box closes; the
    // offscreen platform has none.
    form2->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form2));
    QCOMPARE(QApplication::focusWidget(), control<QWidget>(*form2, "Button3"));

    // Exit asks first, the results not being printed; the answer lets them go.
    while (QApplication::focusWidget() != control<QWidget>(*form2, "Button2"))
        key(Qt::Key_Tab, Qt::ShiftModifier);
    QuestionAnswers answers(QuestionAnswers::Answer::Discard);
    key(Qt::Key_Space);
    QCOMPARE(answers.asked().size(), 1);
    QVERIFY(!form2->isVisible());

    form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1));
    if (!QApplication::focusWidget())
        QTest::keyClick(form1, Qt::Key_Tab);
    while (QApplication::focusWidget() != control<QWidget>(*form1, "Button1"))
        key(Qt::Key_Tab);
    key(Qt::Key_Space);
    QVERIFY(!form1->isVisible());
}

void TestAccessibility::startSaysHowToBegin_data()
{
    QTest::addColumn<bool>("byMouse"); // Next clicked rather than Tab pressed
    QTest::newRow("Tab") << false;
    QTest::newRow("a click on Next") << true;
}

// Exit has the focus at start, and a screen reader says it first: with the
// instructions and the keys that begin the test, this once.
void TestAccessibility::startSaysHowToBegin()
{
    QFETCH(bool, byMouse);
    QWidget *exit = control(*form1, "Button1");
    QCOMPARE(QApplication::focusWidget(), exit);
    const QString first = exit->accessibleDescription();
    QVERIFY2(first.contains(u"оцените, насколько Вам хотелось бы ЕЖЕДНЕВНО"_s), qPrintable(first));
    QVERIFY2(first.endsWith(u"нажмите Tab, затем Пробел на кнопке «Далее»."_s), qPrintable(first));
    QVERIFY2(!first.contains(u'\n') && !first.contains(u"  "_s), qPrintable(first));
    if (byMouse)
        QTest::mouseClick(control(*form1, "Button2"), Qt::LeftButton);
    else
        key(Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != exit);
    QCOMPARE(exit->accessibleDescription(), u"Закрыть программу"_s);
    exit->setFocus();
    QCOMPARE(exit->accessibleDescription(), u"Закрыть программу"_s);
}

enum class Happening { StartAgain, ResultsClosed };

void TestAccessibility::statusesWhereTheFocusGoes_data()
{
    QTest::addColumn<Happening>("happening");
    QTest::addColumn<bool>("listening");
    QTest::addColumn<QString>("focusWith"); // the control with a screen reader
    QTest::addColumn<QString>("focusWithout"); // without one: the design's
    QTest::addColumn<QString>("status");

    QTest::newRow("Start again, with a screen reader")
        << Happening::StartAgain << true << u"Button2"_s << QString()
        << u"Начат новый тест. Нажмите Пробел, чтобы перейти к первому утверждению."_s;
    QTest::newRow("Start again, without")
        << Happening::StartAgain << false << QString() << u"Button3"_s << QString();
    QTest::newRow("results closed, with a screen reader")
        << Happening::ResultsClosed << true << u"Button3"_s << QString()
        << u"Тест окончен. Нажмите Пробел, чтобы начать тест заново, или Tab, чтобы перейти к "
           u"кнопке «Выход»."_s;
    QTest::newRow("results closed, without")
        << Happening::ResultsClosed << false << QString() << u"Form1"_s << QString();
}

// What happens without a word on the screen is said where the focus goes, by
// the control that takes it; without a screen reader the focus stays where
// the design puts it.
void TestAccessibility::statusesWhereTheFocusGoes()
{
    QFETCH(Happening, happening);
    QFETCH(bool, listening);
    SpokenStatus::setListeningForTesting(listening);
    auto *next = control<QPushButton>(*form1, "Button2");
    for (int press = 0; press <= QuestionCount; ++press)
        QTest::mouseClick(next, Qt::LeftButton);
    QVERIFY(form2->isVisible());
    QuestionAnswers answers(QuestionAnswers::Answer::Discard);
    form2->close();
    form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1));
    if (happening == Happening::StartAgain) {
        auto *startAgain = control<QPushButton>(*form1, "Button3");
        startAgain->setFocus();
        QTest::keyClick(startAgain, Qt::Key_Space);
        QCOMPARE(state->QuestionNo(), 0);
    }

    QFETCH(QString, focusWith);
    QFETCH(QString, focusWithout);
    const QString expected = listening ? focusWith : focusWithout;
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QCOMPARE(focus->objectName(), expected);
    if (!listening)
        return;
    QFETCH(QString, status);
    QCOMPARE(focus->accessibleDescription(), status);
    // Once the focus moves on, the control is described as ever.
    key(Qt::Key_Tab);
    QVERIFY(focus->accessibleDescription() != status);
    QVERIFY(!focus->accessibleDescription().isEmpty());
}

PROFTEST_TEST_MAIN(TestAccessibility)

#include "tst_accessibility.moc"
