/*
 * Shows the program and returns the event loop's exit code.
 */
#include "proftestapplication.h"
#include "program.h"

int main(int argc, char *argv[])
{
    ProftestApplication app(argc, argv);
    Program program;
    program.show();
    return app.exec();
}
