// The program's start-up as src/main.cpp does it, ended by the probe at the
// questionnaire window's first frame. The single-copy check claims a session
// name of its own, so that a copy of the program running on the desktop does
// not take the runs over; it costs what the program's check costs.
#include "commandline.h"
#include "firstpaintprobe.h"
#include "missingfaces.h"
#include "platformfailure.h"
#include "proftestapplication.h"
#include "program.h"
#include "singleinstance.h"

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine(arguments);
    if (commandLine.outcome() != CommandLine::Outcome::Run)
        return commandLine.exitCode();
    SingleInstance instance(SingleInstance::sessionName() + u"/bench"_s);
    if (instance.handedOver())
        return 0;
    PlatformFailure platformFailure;
    ProftestApplication app(argc, argv);
    platformFailure.release();
#ifndef Q_OS_WIN
    for (const QString &line : missingFaceLines())
        std::fputs(line.toUtf8().append('\n').constData(), stderr);
#endif
    Program program;
    QObject::connect(&instance, &SingleInstance::activationRequested, &app,
                     [&program](const QString &token) { program.comeToFront(token); });
    instance.listen();
    new FirstPaintProbe(&program.Form1);
    program.show();
    return app.exec();
}
