// What a screen reader is sent as the questionnaire goes on, as Qt's update
// handler sees it offscreen: the events themselves, where the AT-SPI tests
// see what a reader makes of them.

#include "controls.h"
#include "programfixture.h"
#include "questiontexts.h"
#include "testmain.h"

#include <QAccessible>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The focus events of the run, each with the name its object had then.
struct FocusEvent
{
    QObject *object = nullptr;
    QString name;
};
QList<FocusEvent> focusEvents;

void recordEvent(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::Focus)
        return;
    QAccessibleInterface *interface = event->accessibleInterface();
    focusEvents.append(
        {event->object(), interface ? interface->text(QAccessible::Name) : QString()});
}

} // namespace

class TestAccessibilityEvents : public QObject, public ProgramFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void eachStatementComesAsAFocusEvent_data();
    void eachStatementComesAsAFocusEvent();

private:
    QAccessible::UpdateHandler m_previousHandler = nullptr;
};

void TestAccessibilityEvents::initTestCase()
{
    // As a screen reader's bus would: Qt sends no events while nobody listens.
    QPlatformAccessibility *platform
        = QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (!platform)
        QSKIP("This platform has no accessibility");
    platform->setActive(true);
    QVERIFY(QAccessible::isActive());
    m_previousHandler = QAccessible::installUpdateHandler(recordEvent);
}

void TestAccessibilityEvents::cleanupTestCase()
{
    QAccessible::installUpdateHandler(m_previousHandler);
}

void TestAccessibilityEvents::init()
{
    startProgram();
    program->show();
    form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1));
}

void TestAccessibilityEvents::cleanup()
{
    endProgram();
}

void TestAccessibilityEvents::eachStatementComesAsAFocusEvent_data()
{
    QTest::addColumn<bool>("byEnter");
    // The track bar keeps the focus from statement to statement.
    QTest::newRow("Enter on the track bar") << true;
    // The focus comes to it from Next each time.
    QTest::newRow("a click on Next") << false;
}

// A screen reader says the control that takes the focus: each statement
// must reach it as a focus event of the track bar, named by the statement,
// whether or not the track bar had the focus already.
void TestAccessibilityEvents::eachStatementComesAsAFocusEvent()
{
    QFETCH(bool, byEnter);
    auto *next = control<QPushButton>(*form1, "Button2");
    auto *trackBar = control<QSlider>(*form1, "TrackBar2");
    if (byEnter)
        trackBar->setFocus();
    for (int item = 1; item <= QuestionCount; ++item) {
        if (!byEnter)
            next->setFocus();
        focusEvents.clear();
        if (byEnter)
            QTest::keyClick(trackBar, Qt::Key_Return);
        else
            QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(state->QuestionNo(), item);
        const QString statement = Questions[item].toString();
        const bool heard
            = std::any_of(focusEvents.cbegin(), focusEvents.cend(), [&](const FocusEvent &event) {
                  return event.object == trackBar && event.name == statement;
              });
        QVERIFY2(heard, qPrintable(u"item %1"_s.arg(item)));
    }
}

PROFTEST_TEST_MAIN(TestAccessibilityEvents)

#include "tst_accessibilityevents.moc"
