#include "barchart.h"
#include "barseries.h"
#include "categories.h"
#include "chartgeometry.h"
#include "controls.h"
#include "errorboxes.h"
#include "noprintserver.h"
#include "proftestapplication.h"
#include "programfixture.h"
#include "questionanswers.h"
#include "questiontexts.h"
#include "scorelists.h"
#include "testmain.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>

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
    void trackBarTellsItsItemAndValue();
    void chartDescribesItsBars();
    void keyboardAlone();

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
    QTest::newRow("chart") << true << u"Chart1"_s << QAccessible::Client << true;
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
    const QString accessibleName = control->text(QAccessible::Name);
    QVERIFY2(accessibleName.contains(Cyrillic), qPrintable(accessibleName));
    QFETCH(bool, described);
    if (described) {
        const QString description = control->text(QAccessible::Description);
        QVERIFY2(description.contains(Cyrillic), qPrintable(description));
    }
}

void TestAccessibility::trackBarTellsItsItemAndValue()
{
    QAccessibleInterface *trackBar = accessible(form1, "TrackBar2");
    QAccessibleValueInterface *value = trackBar->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 5);
    QCOMPARE(value->minimumValue().toInt(), 0);
    QCOMPARE(value->maximumValue().toInt(), 10);

    QTest::mouseClick(control<QPushButton>(*form1, "Button2"), Qt::LeftButton);
    QVERIFY(trackBar->text(QAccessible::Description).startsWith(Questions[1]));
    control<QSlider>(*form1, "TrackBar2")->setValue(8);
    QCOMPARE(value->currentValue().toInt(), 8);
}

void TestAccessibility::chartDescribesItsBars()
{
    const QList<int> scores{-3, 9, 10, 0, 1, 13, 14, 4, 5, 6, -4, -3, 9, 10, 0, 1, 13, 14, 4, 5};
    form2->Show(scoresOf(scores));
    QAccessibleInterface *chart = accessible(form2, "Chart1");
    QCOMPARE(chart->text(QAccessible::Description), u"Диаграмма пуста."_s);

    QTest::mouseClick(control<QPushButton>(*form2, "Button1"), Qt::LeftButton);
    const QString description = chart->text(QAccessible::Description);
    for (int k = 1; k <= CategoryCount; ++k) {
        const QString row
            = u"%1: %2"_s.arg(CategoryByNumber(k).label, formatChartValue(scores[k - 1]));
        QVERIFY2(description.contains(row), qPrintable(row));
    }

    // A new pass empties the chart again.
    form2->Show(scoresOf(scores));
    QCOMPARE(chart->text(QAccessible::Description), u"Диаграмма пуста."_s);
}

void TestAccessibility::keyboardAlone()
{
    auto *trackBar = control<QSlider>(*form1, "TrackBar2");
    // Exit has the focus; Tab reaches Next, and twice more the track bar.
    key(Qt::Key_Tab);
    key(Qt::Key_Space);
    for (int item = 1; item <= QuestionCount; ++item) {
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), trackBar);
        key(item % 2 ? Qt::Key_End : Qt::Key_Home);
        key(Qt::Key_Tab, Qt::ShiftModifier);
        key(Qt::Key_Tab, Qt::ShiftModifier);
        key(Qt::Key_Return);
    }
    QCOMPARE(state->QuestionNo(), FinishStep);
    QCOMPARE(state->Answers()[1], 10);
    QCOMPARE(state->Answers()[2], 0);

    // The results window comes up with Result in the focus.
    QVERIFY(QTest::qWaitForWindowActive(form2));
    key(Qt::Key_Space);
    QCOMPARE(control<BarChart>(*form2, "Chart1")->Series1().points().size(), CategoryCount);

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

PROFTEST_TEST_MAIN(TestAccessibility)

#include "tst_accessibility.moc"
