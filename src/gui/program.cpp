#include "program.h"

#include "categoryscores.h"

Program::Program()
{
    // The ratings stop here: the results window gets the pass's scores.
    QObject::connect(
        &Form1, &TForm1::questionnaireCompleted, &Form2,
        [this](const AnswerTable &answers) { Form2.Show(CategoryScores::fromAnswers(answers)); });
}
