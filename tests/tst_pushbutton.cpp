#include "mouseclicks.h"
#include "pushbutton.h"

#include <QSignalSpy>
#include <QSlider>
#include <QTest>

// What comes between two clicks on the button.
enum class Between { Nothing, ClickElsewhere, MoveAway, Wobble };
Q_DECLARE_METATYPE(Between)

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
    void aPressBesideComesBetween();

private:
    QWidget *window = nullptr;
    PushButton *button = nullptr;
    QSlider *other = nullptr;
    PushButton *neighbour = nullptr;
};

void TestPushButton::init()
{
    window = new QWidget;
    window->resize(200, 100);
    button = new PushButton(QStringLiteral("Далее"), window);
    button->setGeometry(20, 20, 145, 33);
    other = new QSlider(Qt::Horizontal, window);
    other->setGeometry(20, 60, 145, 25);
    // Two pixels to the right of the button: within the double-click distance.
    neighbour = new PushButton(QStringLiteral("Выход"), window);
    neighbour->setGeometry(167, 20, 30, 33);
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
    QTest::addColumn<int>("gapMs"); // from press to press
    QTest::addColumn<Between>("between");
    QTest::addColumn<int>("before"); // the click it comes before
    QTest::addColumn<int>("actions");
    const auto nothing = Between::Nothing;
    QTest::newRow("single") << 1 << 0 << nothing << 0 << 1;
    QTest::newRow("double, 80 ms apart") << 2 << 80 << nothing << 0 << 1;
    QTest::newRow("triple, 80 ms apart") << 3 << 80 << nothing << 0 << 1;
    QTest::newRow("double, just within the interval") << 2 << interval - 1 << nothing << 0 << 1;
    QTest::newRow("two, the interval apart") << 2 << interval << nothing << 0 << 2;
    QTest::newRow("two, beyond the interval") << 2 << interval + 50 << nothing << 0 << 2;
    QTest::newRow("three, beyond the interval") << 3 << interval + 50 << nothing << 0 << 3;
    // Two double clicks a while apart are two presses.
    QTest::newRow("four, half the interval apart") << 4 << interval / 2 + 1 << nothing << 0 << 2;

    // Within the interval, but not at one place with nothing between: each
    // click is a press of its own.
    QTest::newRow("two, 80 ms apart, a click on another control between")
        << 2 << 80 << Between::ClickElsewhere << 2 << 2;
    QTest::newRow("two, 80 ms apart, the mouse moved away and back between")
        << 2 << 80 << Between::MoveAway << 2 << 2;
    QTest::newRow("three, 80 ms apart, a click on another control before the third")
        << 3 << 80 << Between::ClickElsewhere << 3 << 2;
    QTest::newRow("three, 80 ms apart, the mouse moved away and back before the third")
        << 3 << 80 << Between::MoveAway << 3 << 2;
    // A hand that shakes a little still double-clicks.
    QTest::newRow("double, 80 ms apart, the mouse a little off between")
        << 2 << 80 << Between::Wobble << 2 << 1;
    QTest::newRow("triple, 80 ms apart, the mouse a little off before the third")
        << 3 << 80 << Between::Wobble << 3 << 1;
}

void TestPushButton::clicks()
{
    QFETCH(int, clicks);
    QFETCH(int, gapMs);
    QFETCH(Between, between);
    QFETCH(int, before);
    QFETCH(int, actions);
    QSignalSpy clicked(button, &QPushButton::clicked);
    QSignalSpy otherPressed(other, &QSlider::actionTriggered);
    const QPoint middle = button->rect().center();
    const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    for (int i = 1; i <= clicks; ++i) {
        int gap = i == 1 ? 1 : gapMs;
        if (i == before) {
            const int half = gap / 2;
            switch (between) {
            case Between::Nothing:
                break;
            case Between::ClickElsewhere:
                clickAt(other, other->rect().center(), half);
                QCOMPARE(otherPressed.count(), 1);
                gap -= half + 1;
                break;
            case Between::MoveAway:
                moveMouse(button, middle + QPoint(distance + 20, 0), half / 2);
                moveMouse(button, middle, half / 2);
                gap -= half / 2 * 2;
                break;
            case Between::Wobble:
                moveMouse(button, middle + QPoint(distance, -distance), half / 2);
                moveMouse(button, middle, half / 2);
                gap -= half / 2 * 2;
                break;
            }
        }
        clickAt(button, middle, gap - 1);
    }
    QCOMPARE(clicked.count(), actions);

    // What follows later is a new press.
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval + 1;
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

// The desktop takes a press on the button next door, just beside the click
// before, for the second of a double click, and tells the button so; it is
// the button's first press.
void TestPushButton::aPressBesideComesBetween()
{
    QSignalSpy clicked(button, &QPushButton::clicked);
    QSignalSpy neighbourClicked(neighbour, &QPushButton::clicked);
    const QPoint edge(button->width() - 1, button->height() / 2);
    const QPoint beside(0, neighbour->height() / 2);
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval + 1;
    clickAt(button, edge, 1);
    clickAt(neighbour, beside, 60);
    clickAt(button, edge, 60);
    QCOMPARE(neighbourClicked.count(), 1);
    QCOMPARE(clicked.count(), 2);
}

QTEST_MAIN(TestPushButton)
#include "tst_pushbutton.moc"
