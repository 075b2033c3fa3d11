#pragma once

#include "questionnaireconstants.h"

#include <QDateTime>
#include <QStringView>

#include <array>
#include <functional>
#include <utility>

using AnswerTable = std::array<int, TableSize>;

// The progress through one run of the questionnaire: which item is on
// display and the ratings given so far.
class Questionnaire
{
public:
    using Clock = std::function<QDateTime()>;
    // The system's local time: the program's clock.
    static QDateTime localTime() { return QDateTime::currentDateTime(); }

    // The clock tells the time at which a pass is completed.
    explicit Questionnaire(Clock clock = &Questionnaire::localTime)
        : m_clock(std::move(clock))
    {
    }

    struct Step
    {
        QStringView text; // what to show next; empty once complete
        bool complete = false;
    };

    // Records the rating of what is on display (slot 0 for the
    // instructions) and moves to the next item.
    Step Next(int position);

    // Begins a new pass with item 1; the ratings stay until overwritten.
    void Restart();

    int QuestionNo() const { return m_questionNo; }
    // A pass is under way and at least one of its items is rated: what
    // leaving it now would throw away.
    bool passUnderWay() const { return m_questionNo > 1 && m_questionNo < FinishStep; }
    const AnswerTable &Answers() const { return m_answers; }
    // When the pass in the table was completed: the moment of the Next that
    // completed it. Null until then, and again once a new pass begins.
    QDateTime completedAt() const { return m_completedAt; }

private:
    Clock m_clock;
    int m_questionNo = 0;
    AnswerTable m_answers{};
    QDateTime m_completedAt;
};
