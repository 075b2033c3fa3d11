#pragma once

#include "questionnaire.h"
#include "tform1.h"
#include "tform2.h"

#include <QtGlobal>

// The program's objects for one run and their wiring: the questionnaire's
// progress and the two windows. The questionnaire window is made first,
// which makes it the main window, then the results window, hidden; the
// members are declared in that order. Completing the questionnaire shows
// the results window. The program, its tests and its benchmarks all start
// through this class, after the application object exists.
class Program
{
public:
    // The clock stamps each completed pass; tests give one of their own.
    explicit Program(Questionnaire::Clock clock = &Questionnaire::localTime);
    Q_DISABLE_COPY_MOVE(Program)

    // Shows the questionnaire window, as the program does at start-up.
    void show() { Form1.show(); }

    // A later start of the program hands over to this one: the window the
    // user works in comes to the front with the focus, as it stands. On
    // Wayland, `activationToken` is the one the desktop gave that start.
    void comeToFront(const QString &activationToken);

    Questionnaire questionnaire;
    TForm1 Form1{questionnaire};
    TForm2 Form2;
};
