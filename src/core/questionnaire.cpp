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
    return {Questions[m_questionNo], m_questionNo == FinishStep};
}

void Questionnaire::Restart()
{
    m_questionNo = 0;
}
