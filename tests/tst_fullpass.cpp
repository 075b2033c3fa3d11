// One whole pass through the real windows, as the program wires them: start,
// 101 presses of Next, Result, then Exit, letting the unprinted results go.
// Small enough to run under memcheck.

#include "barchart.h"
#include "barseries.h"
#include "controls.h"
#include "proftestapplication.h"
#include "program.h"
#include "questionanswers.h"
#include "testmain.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestFullPass : public QObject
{
    Q_OBJECT

private slots:
    void passThenExit();
};

void TestFullPass::passThenExit()
{
    Program program;
    program.show();
    TForm1 &form1 = program.Form1;
    TForm2 &form2 = program.Form2;
    QVERIFY(QTest::qWaitForWindowExposed(&form1));

    auto *next = control<QPushButton>(form1, "Button2");
    for (int press = 0; press < FinishStep; ++press)
        QTest::mouseClick(next, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(&form2));
    QTest::mouseClick(control<QPushButton>(form2, "Button1"), Qt::LeftButton);
    QCOMPARE(control<BarChart>(form2, "Chart1")->Series1().points().size(), CategoryCount);
    form2.repaint();

    QuestionAnswers answers(QuestionAnswers::Answer::Discard);
    QTimer::singleShot(0, &form1, [&form1] {
        QTest::mouseClick(control<QPushButton>(form1, "Button1"), Qt::LeftButton);
    });
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(answers.asked().size(), 1);
}

PROFTEST_TEST_MAIN(TestFullPass)

#include "tst_fullpass.moc"
