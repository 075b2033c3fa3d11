// The program's wiring: a completed pass reaches the results window as its
// scores, made from the ratings once, when the pass is completed.

#include "barchart.h"
#include "barseries.h"
#include "controls.h"
#include "programfixture.h"
#include "testmain.h"

#include <QApplication>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

class TestProgram : public QObject, public ProgramFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void resultsAreThoseOfTheCompletedPass_data();
    void resultsAreThoseOfTheCompletedPass();
    void laterStartBringsTheWindowInUse_data();
    void laterStartBringsTheWindowInUse();

private:
    // Rates item n (1..100) with rating(n) and presses Next, from the
    // instructions on, for items up to the last one given.
    template<typename Rating> void rateItems(int last, Rating rating)
    {
        auto *trackBar = control<QSlider>(*form1, "TrackBar2");
        auto *next = control<QPushButton>(*form1, "Button2");
        QTest::mouseClick(next, Qt::LeftButton); // the instructions
        for (int item = 1; item <= last; ++item) {
            trackBar->setValue(rating(item));
            QTest::mouseClick(next, Qt::LeftButton);
        }
    }
    QList<double> chartValues() const
    {
        QList<double> values;
        for (const BarPoint &point : control<BarChart>(*form2, "Chart1")->Series1().points())
            values.append(point.y);
        return values;
    }
};

void TestProgram::init()
{
    startProgram();
    program->show();
    QVERIFY(QTest::qWaitForWindowExposed(form1));
}

void TestProgram::cleanup()
{
    endProgram();
}

void TestProgram::resultsAreThoseOfTheCompletedPass_data()
{
    QTest::addColumn<int>("laterItems");
    QTest::newRow("Result pressed at once") << 0;
    QTest::newRow("Result pressed during a further pass") << 30;
    QTest::newRow("Result pressed after a further complete pass") << 100;
}

void TestProgram::resultsAreThoseOfTheCompletedPass()
{
    QFETCH(int, laterItems);
    rateItems(100, [](int item) { return item % 11; });
    QVERIFY(form2->isVisible());
    const QList<double> scores{-3, 9, 10, 0, 1, 13, 14, 4, 5, 6, -4, -3, 9, 10, 0, 1, 13, 14, 4, 5};

    if (laterItems > 0) {
        QTest::mouseClick(control<QPushButton>(*form1, "Button3"), Qt::LeftButton); // Start again
        QCOMPARE(state->QuestionNo(), 0);
        // The instructions, then items rated otherwise.
        rateItems(laterItems, [](int) { return 10; });
    }
    // A completed further pass shows its own results afresh; until then the
    // results window still shows those of the pass before.
    const QList<double> expected = laterItems == 100
        ? QList<double>{10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
                        10, 10, 10, 10, 10, 10, 10, 10, 10, 10}
        : scores;
    QTest::mouseClick(control<QPushButton>(*form2, "Button1"), Qt::LeftButton); // Result
    QCOMPARE(chartValues(), expected);
}

void TestProgram::laterStartBringsTheWindowInUse_data()
{
    QTest::addColumn<bool>("complete");
    QTest::addColumn<bool>("minimized");
    QTest::newRow("questionnaire behind another window") << false << false;
    QTest::newRow("questionnaire minimized") << false << true;
    QTest::newRow("results behind another window") << true << false;
    QTest::newRow("results minimized") << true << true;
}

// A second start of the program hands over to this one: the window the user
// works in comes to the front with the focus, as it was.
void TestProgram::laterStartBringsTheWindowInUse()
{
    QFETCH(bool, complete);
    QFETCH(bool, minimized);
    if (complete)
        rateItems(100, [](int) { return 5; });
    QWidget *inUse = complete ? static_cast<QWidget *>(form2) : form1;
    QVERIFY(QTest::qWaitForWindowExposed(inUse));
    const Qt::WindowStates shownAs = inUse->windowState();

    QWidget other;
    other.resize(300, 200);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    if (minimized) {
        inUse->setWindowState(inUse->windowState() | Qt::WindowMinimized);
#ifdef Q_OS_WIN
        // As the user's click on the task bar would have, before a later
        // start: minimised on the screen, not only asked to be.
        QTRY_VERIFY(IsIconic(reinterpret_cast<HWND>(inUse->winId())));
#endif
    }

    program->comeToFront(QString());
#ifdef Q_OS_WIN
    if (minimized) {
        // Wine activates a window that it restores only now and then when
        // other tests run beside (the deployed program, started twice by
        // hand, came back active): restored, on the screen.
        QTRY_VERIFY(!IsIconic(reinterpret_cast<HWND>(inUse->winId())));
        QVERIFY(!inUse->isMinimized());
        return;
    }
#endif
    QTRY_COMPARE(QApplication::activeWindow(), inUse);
    QVERIFY(!inUse->isMinimized());
    QCOMPARE(inUse->windowState() & ~Qt::WindowActive, shownAs & ~Qt::WindowActive);
    QVERIFY(form1->isVisible());
    QCOMPARE(form2->isVisible(), complete);
}

PROFTEST_TEST_MAIN(TestProgram)

#include "tst_program.moc"
