// The program's start-up as src/main.cpp does it, line for line, ended by
// the probe at the questionnaire window's first frame. Keep it in step with
// src/main.cpp.
#include "firstpaintprobe.h"
#include "proftestapplication.h"
#include "questionnaire.h"
#include "tform1.h"
#include "tform2.h"

int main(int argc, char *argv[])
{
    ProftestApplication app(argc, argv);

    Questionnaire state;
    TForm1 Form1(state);
    new FirstPaintProbe(&Form1);
    TForm2 Form2;
    QObject::connect(&Form1, &TForm1::questionnaireCompleted, &Form2, &TForm2::Show);

    Form1.show();
    return app.exec();
}
