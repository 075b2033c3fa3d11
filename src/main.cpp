#include "commandline.h"
#include "missingfaces.h"
#include "platformfailure.h"
#include "proftestapplication.h"
#include "program.h"
#include "runningmarker.h"
#include "singleinstance.h"

#include <QStringList>

#include <cstdio>

namespace {

QStringList argumentList(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char *argv[])
{
    // Answered before any window system is reached: over ssh, in a build.
    const CommandLine commandLine(argumentList(argc, argv));
    if (commandLine.outcome() != CommandLine::Outcome::Run) {
        print(commandLine.outcome() == CommandLine::Outcome::Error ? stderr : stdout,
              commandLine.text());
        return commandLine.exitCode();
    }

    // Before the single-copy check, so that an installer finds the program
    // running as soon as it is.
    const RunningMarker runningMarker;

    SingleInstance instance(SingleInstance::sessionName());
    if (instance.handedOver())
        return 0;

    PlatformFailure platformFailure;
    ProftestApplication app(argc, argv);
    platformFailure.release();
#ifndef Q_OS_WIN
    // Windows has the sans serif faces, and the package brings the memo's.
    for (const QString &line : missingFaceLines())
        print(stderr, line + u'\n');
#endif

    Program program;
    QObject::connect(&instance, &SingleInstance::activationRequested, &app,
                     [&program](const QString &token) { program.comeToFront(token); });
    instance.listen();
    program.show();
    return app.exec();
}
