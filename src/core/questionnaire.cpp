#include "questionnaire.h"

#include "questiontexts.h"

Questionnaire::Step Questionnaire::Next(int position)
{
    // A complete pass has no item on display to rate: writing on would run
    // past the table.
    if (m_questionNo >= FinishStep)
        return {{}, true};

    m_answers[m_questionNo] = position;
    ++m_questionNo;
    const bool complete = m_questionNo == FinishStep;
    if (complete)
        m_completedAt = m_clock();
    return {Questions[m_questionNo], complete};
}

void Questionnaire::Restart()
{
    m_questionNo = 0;
    m_completedAt = QDateTime();
}
