#include "barchart.h"
#include "barseries.h"
#include "categories.h"
#include "chartgeometry.h"
#include "proftestapplication.h"
#include "questiontexts.h"
#include "tform1.h"
#include "tform2.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

QAccessibleInterface *accessible(QWidget *window, const QString &name)
{
    auto *widget = window->findChild<QWidget *>(name);
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

const QRegularExpression Cyrillic(u"[А-Яа-я]{3}"_s);

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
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

    QTemporaryDir m_noPrintServer;
    Questionnaire *state = nullptr;
    TForm1 *form1 = nullptr;
    TForm2 *form2 = nullptr;
};

void TestAccessibility::initTestCase()
{
    QVERIFY(m_noPrintServer.isValid());
    qputenv("CUPS_SERVER", m_noPrintServer.filePath(u"none.sock"_s).toLocal8Bit());
}

void TestAccessibility::init()
{
    state = new Questionnaire;
    form1 = new TForm1(*state);
    form2 = new TForm2;
    connect(form1, &TForm1::questionnaireCompleted, form2, &TForm2::Show);
    form1->show();
    form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1));
}

void TestAccessibility::cleanup()
{
    delete form2;
    delete form1;
    delete state;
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
        = accessible(results ? static_cast<QWidget *>(form2) : form1, name);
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
    QAccessibleInterface *trackBar = accessible(form1, u"TrackBar2"_s);
    QAccessibleValueInterface *value = trackBar->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 5);
    QCOMPARE(value->minimumValue().toInt(), 0);
    QCOMPARE(value->maximumValue().toInt(), 10);

    QTest::mouseClick(form1->findChild<QPushButton *>(u"Button2"_s), Qt::LeftButton);
    QVERIFY(trackBar->text(QAccessible::Description).startsWith(Questions[1]));
    form1->findChild<QSlider *>(u"TrackBar2"_s)->setValue(8);
    QCOMPARE(value->currentValue().toInt(), 8);
}

void TestAccessibility::chartDescribesItsBars()
{
    AnswerTable answers{};
    for (int item = 1; item <= QuestionCount; ++item)
        answers[item] = item % 11;
    form2->Show(answers);
    QAccessibleInterface *chart = accessible(form2, u"Chart1"_s);
    QCOMPARE(chart->text(QAccessible::Description), u"Диаграмма пуста."_s);

    QTest::mouseClick(form2->findChild<QPushButton *>(u"Button1"_s), Qt::LeftButton);
    const QString description = chart->text(QAccessible::Description);
    for (int k = 1; k <= CategoryCount; ++k) {
        const QString row
            = u"%1: %2"_s.arg(Categories[k - 1].label, formatChartValue(CategoryScore(answers, k)));
        QVERIFY2(description.contains(row), qPrintable(row));
    }

    // A new pass empties the chart again.
    form2->Show(answers);
    QCOMPARE(chart->text(QAccessible::Description), u"Диаграмма пуста."_s);
}

void TestAccessibility::keyboardAlone()
{
    auto *trackBar = form1->findChild<QSlider *>(u"TrackBar2"_s);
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
    QCOMPARE(form2->findChild<BarChart *>(u"Chart1"_s)->Series1()->points().size(), CategoryCount);

    // On to Printout, past Exit and the two texts; no printer here, so the
    // error box comes up and Enter closes it.
    while (QApplication::focusWidget() != form2->findChild<QWidget *>(u"Button3"_s))
        key(Qt::Key_Tab);
    QString shown;
    QTimer::singleShot(0, this, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    key(Qt::Key_Space);
    QVERIFY(!shown.isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
    // A window manager gives the activation back when the box closes; the
    // offscreen platform has none.
    form2->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form2));
    QCOMPARE(QApplication::focusWidget(), form2->findChild<QWidget *>(u"Button3"_s));

    while (QApplication::focusWidget() != form2->findChild<QWidget *>(u"Button2"_s))
        key(Qt::Key_Tab, Qt::ShiftModifier);
    key(Qt::Key_Space);
    QVERIFY(!form2->isVisible());

    form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1));
    if (!QApplication::focusWidget())
        QTest::keyClick(form1, Qt::Key_Tab);
    while (QApplication::focusWidget() != form1->findChild<QWidget *>(u"Button1"_s))
        key(Qt::Key_Tab);
    key(Qt::Key_Space);
    QVERIFY(!form1->isVisible());
}

int main(int argc, char *argv[])
{
    ProftestApplication app(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibility.moc"
