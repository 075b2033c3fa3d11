// One whole pass through the real windows, as the program wires them: start,
// 101 presses of Next, Result, then Exit. Small enough to run under memcheck.

#include "barchart.h"
#include "barseries.h"
#include "proftestapplication.h"
#include "tform1.h"
#include "tform2.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestFullPass : public QObject
{
    Q_OBJECT

private slots:
    void passThenExit();
};

void TestFullPass::passThenExit()
{
    Questionnaire state;
    TForm1 form1(state);
    TForm2 form2;
    connect(&form1, &TForm1::questionnaireCompleted, &form2, &TForm2::Show);
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));

    auto *next = form1.findChild<QPushButton *>(u"Button2"_s);
    for (int press = 0; press < FinishStep; ++press)
        QTest::mouseClick(next, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(&form2));
    QTest::mouseClick(form2.findChild<QPushButton *>(u"Button1"_s), Qt::LeftButton);
    QCOMPARE(form2.findChild<BarChart *>(u"Chart1"_s)->Series1()->points().size(), CategoryCount);
    form2.repaint();

    QTimer::singleShot(0, &form1, [&form1] {
        QTest::mouseClick(form1.findChild<QPushButton *>(u"Button1"_s), Qt::LeftButton);
    });
    QCOMPARE(QCoreApplication::exec(), 0);
}

int main(int argc, char *argv[])
{
    ProftestApplication app(argc, argv);
    TestFullPass test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fullpass.moc"
