#include "proftestapplication.h"
#include "program.h"
#include "runningmarker.h"

int main(int argc, char *argv[])
{
    // First, so that an installer finds the program running as soon as it is.
    const RunningMarker runningMarker;
    ProftestApplication app(argc, argv);
    Program program;
    program.show();
    return app.exec();
}
