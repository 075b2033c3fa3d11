#pragma once

#include "program.h"

#include <memory>
#include <utility>

// A fresh program for each test function of a test class that derives from
// this: started in init(), ended in cleanup(), with its progress and its two
// windows at hand.
class ProgramFixture
{
protected:
    // A new program, as at start-up but with no window shown yet; its
    // questionnaire reads the time from clock.
    void startProgram(Questionnaire::Clock clock = &Questionnaire::localTime)
    {
        program = std::make_unique<Program>(std::move(clock));
        state = &program->questionnaire;
        form1 = &program->Form1;
        form2 = &program->Form2;
    }

    void endProgram()
    {
        state = nullptr;
        form1 = nullptr;
        form2 = nullptr;
        program.reset();
    }

    std::unique_ptr<Program> program;
    Questionnaire *state = nullptr;
    TForm1 *form1 = nullptr;
    TForm2 *form2 = nullptr;
};
