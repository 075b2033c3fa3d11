// Pass after pass from the keyboard in the questionnaire window, without a
// screen reader: the memory the program holds stays where it was, so that a
// computer left on in a classroom all day does not fill up.

#include "controls.h"
#include "questionnaire.h"
#include "spokenstatus.h"
#include "testmain.h"
#include "tform1.h"

#include <QApplication>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// What the heap holds now, mapped blocks included.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}
#endif

} // namespace

class TestPassMemory : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void passesLeaveMemoryFlat();
};

void TestPassMemory::cleanup()
{
    SpokenStatus::setListeningForTesting(std::nullopt);
}

void TestPassMemory::passesLeaveMemoryFlat()
{
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    QSKIP("The heap is measured through glibc's allocator (mallinfo2()), not in this build");
#else
    constexpr int WarmUp = 5;
    constexpr int Passes = 300;
    // Far below what the passes left when each statement's track bar was a
    // new accessible object for nobody (some 15 KB a pass), far above what
    // settles in the heap.
    constexpr qint64 Allowed = 256 * 1024;

    SpokenStatus::setListeningForTesting(false);
    Questionnaire state;
    TForm1 form(state);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *trackBar = control<QSlider>(form, "TrackBar2");
    auto *startAgain = control<QPushButton>(form, "Button3");

    qint64 before = 0;
    for (int pass = 0; pass < WarmUp + Passes; ++pass) {
        // The first passes fill caches (fonts, the layouts of the texts).
        if (pass == WarmUp)
            before = heapInUse();
        trackBar->setFocus();
        // Enter on the track bar, which keeps the focus throughout.
        for (int press = 0; press <= QuestionCount; ++press) {
            QTest::keyClick(trackBar, Qt::Key_Return);
            QVERIFY(trackBar->hasFocus() || state.QuestionNo() == FinishStep);
        }
        QCOMPARE(state.QuestionNo(), FinishStep);
        QTest::mouseClick(startAgain, Qt::LeftButton);
        QCOMPARE(state.QuestionNo(), 0);
    }
    const qint64 grown = heapInUse() - before;
    qInfo("%d passes: the heap grew by %lld bytes", Passes, grown);
    QVERIFY2(grown < Allowed, qPrintable(QString::number(grown)));
#endif
}

PROFTEST_TEST_MAIN(TestPassMemory)
#include "tst_passmemory.moc"
