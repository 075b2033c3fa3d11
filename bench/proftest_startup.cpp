// The program's start-up as src/main.cpp does it, ended by the probe at the
// questionnaire window's first frame.
#include "firstpaintprobe.h"
#include "proftestapplication.h"
#include "program.h"

int main(int argc, char *argv[])
{
    ProftestApplication app(argc, argv);
    Program program;
    new FirstPaintProbe(&program.Form1);
    program.show();
    return app.exec();
}
