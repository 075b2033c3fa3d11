#pragma once

#include "questionnaireconstants.h"

#include <QStringView>

#include <array>

using AnswerTable = std::array<int, TableSize>;

// The progress through one run of the questionnaire: which item is on
// display and the ratings given so far.
class Questionnaire
{
public:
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

private:
    int m_questionNo = 0;
    AnswerTable m_answers{};
};
