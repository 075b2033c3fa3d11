// Both windows on the screen the test runs on: CTest runs it on a desktop
// screen that holds them and on screens too small for them (640 x 480;
// 1280 x 1024 at a scale factor of 3; 1366 x 768 at 125 %).

#include "barchart.h"
#include "categoryscores.h"
#include "chartgeometry.h"
#include "controls.h"
#include "proftestapplication.h"
#include "programfixture.h"
#include "scorelists.h"
#include "testmain.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

// The windows' outer rectangles as designed.
constexpr QRect Form1Frame{326, 139, 589, 356};
constexpr QRect Form2Frame{53, 110, 825, 740};

// The frame a restored window will have around its client area, which the
// offscreen platform does not draw: the design's, and on Windows 10 and 11
// their thicker one (a 31-pixel title bar and 8-pixel borders).
#ifdef Q_OS_WIN
constexpr QSize RestoredFrameExtra{16, 39};
#else
constexpr QSize RestoredFrameExtra{8, 27};
#endif

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The scroll area a window's controls stand in, if it has one.
QScrollArea *scrollAreaOf(QWidget &window)
{
    return window.findChild<QScrollArea *>();
}

// How much of a control the window shows, in its own client area.
QRect shownPart(QWidget &window, QWidget &control)
{
    const QRect inWindow(control.mapTo(&window, QPoint()), control.size());
    QRect shown = inWindow & window.rect();
    if (QScrollArea *area = scrollAreaOf(window))
        shown &= QRect(area->viewport()->mapTo(&window, QPoint()), area->viewport()->size());
    return shown;
}

} // namespace

class TestScreens : public QObject, public ProgramFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void questionnaireWindowInsideTheScreen();
    void resultsWindowInsideTheScreen();
    void everyControlCanBeReached_data();
    void everyControlCanBeReached();
    void tabReachesEveryButton_data();
    void tabReachesEveryButton();
    void opensAtItsTopLeft_data();
    void opensAtItsTopLeft();

private:
    QWidget &window(bool results)
    {
        return results ? static_cast<QWidget &>(program->Form2) : program->Form1;
    }
    void showBoth()
    {
        program->show();
        QVERIFY(QTest::qWaitForWindowExposed(&program->Form1));
        program->Form2.Show(CategoryScores(), SomeCompletionTime);
        QVERIFY(QTest::qWaitForWindowExposed(&program->Form2));
    }
};

void TestScreens::init()
{
    startProgram();
}

void TestScreens::cleanup()
{
    endProgram();
}

void TestScreens::questionnaireWindowInsideTheScreen()
{
    TForm1 &form1 = program->Form1;
    program->show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    const QRect frame = form1.frameGeometry();
    QVERIFY2(
        available().contains(frame),
        qPrintable(
            u"%1,%2 %3x%4"_s.arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));

    const bool designFits = available().contains(Form1Frame);
    if (designFits)
        QCOMPARE(frame.topLeft(), Form1Frame.topLeft());
    if (available().width() >= Form1Frame.width() && available().height() >= Form1Frame.height()) {
        // Moved if need be, never shrunk: the layout as designed.
        QCOMPARE(form1.size(), QSize(581, 329));
        QVERIFY(!scrollAreaOf(form1) || !scrollAreaOf(form1)->verticalScrollBar()->isVisible());
        QCOMPARE(control(form1, "Button1")->mapTo(&form1, QPoint()), QPoint(440, 288));
    } else {
        QVERIFY(scrollAreaOf(form1));
    }
}

void TestScreens::resultsWindowInsideTheScreen()
{
    TForm2 &form2 = program->Form2;
    // Restored from maximised, it takes this place again.
    const QRect normal = form2.geometry();
    const QRect frame(normal.topLeft(), normal.size() + RestoredFrameExtra);
    QVERIFY2(
        available().contains(frame),
        qPrintable(
            u"%1,%2 %3x%4"_s.arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    if (available().contains(Form2Frame))
        QCOMPARE(normal, QRect(53, 110, 817, 713));

    showBoth();
    QVERIFY(form2.windowState() & Qt::WindowMaximized);
    // At a fractional scale the platform rounds the maximised frame to
    // whole device pixels: it may pass the available area by one pixel.
    QVERIFY(available().adjusted(0, 0, 1, 1).contains(form2.frameGeometry()));
    if (form2.width() >= 817 && form2.height() >= 713) {
        // The fixed layout, from the window's top left corner.
        QCOMPARE(control(form2, "Chart1")->mapTo(&form2, QPoint()), QPoint(0, 0));
        QCOMPARE(control(form2, "Button3")->mapTo(&form2, QPoint()), QPoint(712, 448));
        QCOMPARE(control(form2, "Memo2")->mapTo(&form2, QPoint()), QPoint(8, 440));
    }
}

void TestScreens::everyControlCanBeReached_data()
{
    QTest::addColumn<bool>("results");
    QTest::addColumn<QString>("name");

    for (const char *name : {"Memo1", "Image1", "TrackBar2", "Label4", "Label1", "Label5",
                             "Button2", "Button3", "Button1"})
        QTest::addRow("questionnaire %s", name) << false << QString::fromLatin1(name);
    for (const char *name : {"Chart1", "Button1", "Memo1", "Button2", "Memo2", "Button3"})
        QTest::addRow("results %s", name) << true << QString::fromLatin1(name);
}

void TestScreens::everyControlCanBeReached()
{
    // Scrolled to the control, as a user drags the scroll bars, the window
    // shows all of it, or as much as its client area can hold.
    QFETCH(bool, results);
    QFETCH(QString, name);
    showBoth();
    QWidget &shownWindow = window(results);
    QWidget *widget = control(shownWindow, name.toLatin1().constData());

    if (QScrollArea *area = scrollAreaOf(shownWindow)) {
        QScrollBar *horizontal = area->horizontalScrollBar();
        QScrollBar *vertical = area->verticalScrollBar();
        horizontal->setValue(qMin(widget->x(), horizontal->maximum()));
        vertical->setValue(qMin(widget->y(), vertical->maximum()));
    }
    const QRect shown = shownPart(shownWindow, *widget);
    const QSize client = scrollAreaOf(shownWindow) ? scrollAreaOf(shownWindow)->viewport()->size()
                                                   : shownWindow.size();
    QCOMPARE(shown.size(), widget->size().boundedTo(client));
}

void TestScreens::tabReachesEveryButton_data()
{
    QTest::addColumn<bool>("results");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("questionnaire") << false << QStringList{u"Button1"_s, u"Button2"_s};
    QTest::newRow("results") << true << QStringList{u"Button1"_s, u"Button2"_s, u"Button3"_s};
}

void TestScreens::tabReachesEveryButton()
{
    // Keyboard users get there too: a control that Tab gives the focus to is
    // scrolled into sight.
    QFETCH(bool, results);
    QFETCH(QStringList, buttons);
    showBoth();
    QWidget &shownWindow = window(results);
    shownWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&shownWindow));
    for (const QString &name : buttons) {
        QWidget *button = control(shownWindow, name.toLatin1().constData());
        // Reached by Tab, also the button that has the focus as the window
        // opens (which the window leaves where it opens, at its top left).
        int tabs = 0;
        do
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        while (++tabs < 8 && QApplication::focusWidget() != button);
        QCOMPARE(QApplication::focusWidget(), button);
        QCOMPARE(shownPart(shownWindow, *button).size(), button->size());
    }
}

void TestScreens::opensAtItsTopLeft_data()
{
    QTest::addColumn<bool>("results");
    QTest::newRow("questionnaire") << false;
    QTest::newRow("results") << true;
}

// A window that does not fit opens at its top left, where reading begins,
// with the focus where it belongs, on the Exit or the Result button all the
// same: the first line of the instructions, the first bars and Result in
// view.
void TestScreens::opensAtItsTopLeft()
{
    QFETCH(bool, results);
    showBoth();
    QWidget &shownWindow = window(results);
    shownWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&shownWindow));
    QCoreApplication::processEvents();
    const QSize client = scrollAreaOf(shownWindow) ? scrollAreaOf(shownWindow)->viewport()->size()
                                                   : shownWindow.size();

    QList<std::pair<QWidget *, QRect>> mustShow; // a control and a part of it
    if (!results) {
        auto *memo = control<QTextEdit>(shownWindow, "Memo1");
        QCOMPARE(QApplication::focusWidget(), control(shownWindow, "Button1"));
        // The first line from its start, as far as the window is wide.
        const QRect line = memo->cursorRect(QTextCursor(memo->document()));
        const QPoint start = memo->viewport()->mapTo(memo, line.topLeft());
        mustShow.append(
            {memo, QRect(start, QSize(qMin(200, client.width() - start.x() - 10), line.height()))});
    } else {
        auto *chart = control<BarChart>(shownWindow, "Chart1");
        QCOMPARE(QApplication::focusWidget(), control(shownWindow, "Button1"));
        // The tops of the first two bars, where they will stand once Result
        // is pressed.
        QList<BarPoint> points;
        for (int k = 1; k <= 20; ++k)
            points.append({double(k), 10, QString::number(k), Qt::red});
        const ChartGeometry geometry = computeChartGeometry(chart->size(), points);
        const QRect bars = geometry.bars[0].front | geometry.bars[1].front;
        mustShow.append({chart, QRect(bars.topLeft(), QSize(bars.width(), 20))});
        // Below the chart: in view where the window reaches down to it.
        QWidget *result = control(shownWindow, "Button1");
        if (result->mapTo(&shownWindow, result->rect().bottomLeft()).y() < client.height())
            mustShow.append({result, result->rect()});
    }
    for (const auto &[widget, part] : mustShow) {
        const QRect inWindow(widget->mapTo(&shownWindow, part.topLeft()), part.size());
        QCOMPARE(shownPart(shownWindow, *widget) & inWindow, inWindow);
    }
    if (QScrollArea *area = scrollAreaOf(shownWindow)) {
        QCOMPARE(area->horizontalScrollBar()->value(), 0);
        QCOMPARE(area->verticalScrollBar()->value(), 0);
    }
}

PROFTEST_TEST_MAIN(TestScreens)

#include "tst_screens.moc"
