#include "program.h"

#include "categoryscores.h"

#include <utility>

Program::Program(Questionnaire::Clock clock)
    : questionnaire(std::move(clock))
{
    // The ratings stop here: the results window gets the pass's scores and
    // the time it was completed.
    QObject::connect(
        &Form1, &TForm1::questionnaireCompleted, &Form2, [this](const AnswerTable &answers) {
            Form2.Show(CategoryScores::fromAnswers(answers), questionnaire.completedAt());
        });
    QObject::connect(&Form2, &TForm2::unprintedResultsChanged, &Form1,
                     &TForm1::setResultsUnprinted);
    QObject::connect(&Form1, &TForm1::programEnding, &Form2, &TForm2::endWithProgram);
    QObject::connect(&Form2, &TForm2::closed, &Form1, &TForm1::resultsClosed);
}
