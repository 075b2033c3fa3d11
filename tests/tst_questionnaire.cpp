/*
 * Drives a questionnaire with scripted lists of presses and compares its position, last returned
 * step, stored ratings and completion time with tables of expected values. A script is a list of
 * actions built by joining shorter ones, and the data functions hand it to the test functions,
 * which replay it in order on a fresh questionnaire. The first press of Next rates the
 * instructions and item n is rated by press n + 1, so a whole pass takes QuestionCount + 1
 * presses.
 */
#include "questionnaire.h"
#include "questiontexts.h"

#include <QDateTime>
#include <QTest>

#include <vector>

// A press of Next with a rating, or Start again (Restart).
struct Action
{
    enum Kind { Next, Restart } kind;
    // Read for Next only; a Restart leaves it at 0.
    int position = 0;
};
using Actions = std::vector<Action>;
Q_DECLARE_METATYPE(Actions)

namespace {

Actions nexts(int count, int position)
{
    return Actions(count, Action{Action::Next, position});
}

// Takes the left list by value and appends to that copy, so chains run left to right and shared
// lists such as restart stay unchanged.
Actions operator+(Actions a, const Actions &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Actions restart{{Action::Restart}};

} // namespace

class TestQuestionnaire : public QObject
{
    Q_OBJECT

private slots:
    void progress_data();
    void progress();
    void ratingsOfARestartedPass();
    void completionTime_data();
    void completionTime();
};

void TestQuestionnaire::progress_data()
{
    QTest::addColumn<Actions>("actions");
    QTest::addColumn<int>("questionNo");
    QTest::addColumn<QString>("lastText");
    QTest::addColumn<bool>("lastComplete");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("slotValue");

    QTest::newRow("first Next stores the instructions' rating in slot 0")
        << nexts(1, 5) << 1 << Questions[1].toString() << false << 0 << 5;
    QTest::newRow("Next on item n stores slot n")
        << nexts(1, 5) + nexts(1, 7) << 2 << Questions[2].toString() << false << 1 << 7;
    QTest::newRow("100th Next shows the last item")
        << nexts(100, 3) << 100 << Questions[100].toString() << false << 99 << 3;
    QTest::newRow("101st Next completes with empty text")
        << nexts(100, 3) + nexts(1, 9) << FinishStep << QString() << true << 100 << 9;
    // The first 101 presses fill slots 0 to 100; the 102nd would land in slot 101, which must
    // still be 0.
    QTest::newRow("Next after completion writes nothing")
        << nexts(101, 4) + nexts(1, 8) << FinishStep << QString() << true << 101 << 0;
    QTest::newRow("Next after completion leaves item 100 alone")
        << nexts(101, 4) + nexts(2, 8) << FinishStep << QString() << true << 100 << 4;
    // No Next is pressed here, so the expected text and flag are those of a default Step.
    QTest::newRow("Restart at the start changes nothing")
        << restart << 0 << QString() << false << 0 << 0;
    QTest::newRow("Restart mid-pass returns to item 1")
        << nexts(30, 2) + restart + nexts(1, 6) << 1 << Questions[1].toString() << false << 0 << 6;
    // The first 30 presses put 2 in slots 0 to 29, and the ten after the restart put 6 in slots 0
    // to 9, so slot 20 still holds 2.
    QTest::newRow("Restart keeps slots not yet rewritten")
        << nexts(30, 2) + restart + nexts(10, 6) << 10 << Questions[10].toString() << false << 20
        << 2;
    QTest::newRow("Restart after completion begins a new pass")
        << nexts(101, 1) + restart + nexts(101, 10) << FinishStep << QString() << true << 100 << 10;
    // Slot 1 takes the second press, -7: ratings are neither clamped nor refused.
    QTest::newRow("positions are stored as given")
        << nexts(1, 0) + nexts(1, -7) + nexts(1, 1000) << 3 << Questions[3].toString() << false << 1
        << -7;
}

void TestQuestionnaire::progress()
{
    QFETCH(Actions, actions);

    Questionnaire questionnaire;
    // Holds what the latest Next returned; a Restart does not touch it.
    Questionnaire::Step last;
    for (const Action &action : actions) {
        if (action.kind == Action::Restart)
            questionnaire.Restart();
        else
            last = questionnaire.Next(action.position);
    }

    QTEST(questionnaire.QuestionNo(), "questionNo");
    QTEST(last.text.toString(), "lastText");
    QTEST(last.complete, "lastComplete");
    QFETCH(int, slot);
    QTEST(questionnaire.Answers()[slot], "slotValue");
}

void TestQuestionnaire::ratingsOfARestartedPass()
{
    // Every item is rated again before the next completion, so at each
    // completion slots 1..100 hold that pass's ratings only.
    Questionnaire questionnaire;
    for (int i = 0; i <= QuestionCount; ++i)
        questionnaire.Next(1);
    questionnaire.Restart();
    // Press i gives rating i, which lands in slot i, so a slot left from the first pass would show
    // 1 instead. Only the press with i equal to QuestionCount may report completion.
    for (int i = 0; i <= QuestionCount; ++i)
        QVERIFY(!questionnaire.Next(i).complete == (i < QuestionCount));

    for (int item = 1; item <= QuestionCount; ++item)
        QCOMPARE(questionnaire.Answers()[item], item);
    // Slots past the last item stay 0 even after two full passes.
    QCOMPARE(questionnaire.Answers()[FinishStep], 0);
    QCOMPARE(questionnaire.Answers()[TableSize - 1], 0);
}

void TestQuestionnaire::completionTime_data()
{
    QTest::addColumn<Actions>("actions");
    // The clock reads minute n during the test's n-th action (a Next or a
    // Restart); -1: no completion time.
    QTest::addColumn<int>("minute");

    QTest::newRow("none before the first press") << Actions() << -1;
    QTest::newRow("none while the last item waits for its rating") << nexts(100, 5) << -1;
    QTest::newRow("the press of Next on item 100") << nexts(101, 5) << 101;
    QTest::newRow("presses after the completion keep it") << nexts(104, 5) << 101;
    QTest::newRow("none once a new pass begins") << nexts(101, 5) + restart << -1;
    QTest::newRow("none in a new pass under way") << nexts(101, 5) + restart + nexts(40, 5) << -1;
    // 101 presses, one restart and 101 more presses: the completing one is action 203.
    QTest::newRow("a new pass's own") << nexts(101, 5) + restart + nexts(101, 5) << 203;
    // The abandoned pass counts towards the clock too: 60 + 1 + 101 = 162.
    QTest::newRow("a pass begun again midway") << nexts(60, 5) + restart + nexts(101, 5) << 162;
}

void TestQuestionnaire::completionTime()
{
    QFETCH(Actions, actions);
    QFETCH(int, minute);

    const QDateTime start(QDate(2026, 12, 25), QTime(12, 0));
    int action = 0;
    // The clock captures the counter by reference, so each reading follows the action under way.
    Questionnaire questionnaire([&] { return start.addSecs(60 * action); });
    for (const Action &each : actions) {
        // Must come before the press, so that the first action reads minute 1 and the expected
        // minutes equal action numbers.
        ++action;
        if (each.kind == Action::Restart)
            questionnaire.Restart();
        else
            questionnaire.Next(each.position);
    }
    ++action; // the clock goes on: what was stamped stays

    QCOMPARE(questionnaire.completedAt(), minute < 0 ? QDateTime() : start.addSecs(60 * minute));
}

QTEST_APPLESS_MAIN(TestQuestionnaire)
#include "tst_questionnaire.moc"
