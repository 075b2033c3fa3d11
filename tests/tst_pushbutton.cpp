#include "mouseclicks.h"
#include "pushbutton.h"

#include <QSignalSpy>
#include <QTest>

// The windows' buttons act once per press, whether the press is a key held
// down or a double click.
class TestPushButton : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clicks_data();
    void clicks();
    void pressLetGoOutsideIsNoClick();

private:
    QWidget *window = nullptr;
    PushButton *button = nullptr;
};

void TestPushButton::init()
{
    window = new QWidget;
    window->resize(200, 100);
    button = new PushButton(QStringLiteral("Далее"), window);
    button->setGeometry(20, 20, 145, 33);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void TestPushButton::cleanup()
{
    delete window;
}

void TestPushButton::clicks_data()
{
    const int interval = doubleClickInterval();
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<int>("actions");
    QTest::newRow("single") << 1 << 0 << 1;
    QTest::newRow("double, 80 ms apart") << 2 << 80 << 1;
    QTest::newRow("triple, 80 ms apart") << 3 << 80 << 1;
    QTest::newRow("double, just within the interval") << 2 << interval - 1 << 1;
    QTest::newRow("two, the interval apart") << 2 << interval << 2;
    QTest::newRow("two, beyond the interval") << 2 << interval + 50 << 2;
    QTest::newRow("three, beyond the interval") << 3 << interval + 50 << 3;
    // Two double clicks a while apart are two presses.
    QTest::newRow("four, half the interval apart") << 4 << interval / 2 + 1 << 2;
}

void TestPushButton::clicks()
{
    QFETCH(int, clicks);
    QFETCH(int, gapMs);
    QFETCH(int, actions);
    QSignalSpy clicked(button, &QPushButton::clicked);
    clickRepeatedly(button, clicks, gapMs);
    QCOMPARE(clicked.count(), actions);

    // What follows later is a new press.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.count(), actions + 1);
}

// A press that is dragged off the button and let go there does not act, and
// so does not swallow the click that comes next.
void TestPushButton::pressLetGoOutsideIsNoClick()
{
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    QTest::mouseMove(button, button->rect().bottomRight() + QPoint(30, 30));
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().bottomRight() + QPoint(30, 30),
                        1);
    QCOMPARE(clicked.count(), 0);

    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval; // at once, as a user would
    clickRepeatedly(button, 1, 0);
    QCOMPARE(clicked.count(), 1);
}

QTEST_MAIN(TestPushButton)
#include "tst_pushbutton.moc"
