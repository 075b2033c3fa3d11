#include "program.h"

Program::Program()
{
    QObject::connect(&Form1, &TForm1::questionnaireCompleted, &Form2, &TForm2::Show);
}
