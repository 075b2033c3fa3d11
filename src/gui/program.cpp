#include "program.h"

#include "categoryscores.h"

#include <QApplication>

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

void Program::comeToFront(const QString &activationToken)
{
    // The questionnaire, or the results once they are shown; an open
    // question or message before either.
    QWidget *window = QApplication::activeModalWidget();
    if (!window)
        window = Form2.isVisible() ? static_cast<QWidget *>(&Form2) : &Form1;
    // Qt's Wayland plugin activates with the token it finds here, which is
    // what a compositor that guards the focus asks for.
    if (!activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    // Restored as it was (maximised, say).
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}
