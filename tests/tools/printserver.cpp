// The tests' private print server, for the Windows program's checks under
// Wine: a scheduler of its own with one PDF queue, "Results", its default.
//   print-server ENVFILE
// Once the queue takes jobs, writes ENVFILE (shell assignments of
// CUPS_SERVER, PRINT_QUEUE and PRINT_OUTPUT, the folder of the queue's PDFs)
// and stays until SIGTERM, SIGINT or SIGHUP; then ends the scheduler and
// removes its folder. A failure to start is reported on stderr, exit code 1.
#include "privatecupsd.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QString Queue = u"Results"_s;

QString shellQuoted(QString text)
{
    return u"'"_s + text.replace(u"'"_s, u"'\\''"_s) + u"'"_s;
}

int fail(const QString &why)
{
    std::fprintf(stderr, "print-server: %s\n", qPrintable(why));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Blocked before any thread exists, so that every thread leaves them to
    // sigwait() below.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&endSignals, signal);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2)
        return fail(u"usage: print-server ENVFILE"_s);

    if (const QString missing = PrivateCupsd::missingRequirement(); !missing.isEmpty())
        return fail(missing);
    PrivateCupsd cupsd;
    QString error = cupsd.start();
    if (error.isEmpty())
        error = cupsd.addPdfQueue(Queue);
    if (error.isEmpty())
        error = cupsd.setServerDefault(Queue);
    if (!error.isEmpty())
        return fail(error + u"\n"_s + cupsd.logTail());

    QSaveFile file(arguments.at(1));
    if (!file.open(QIODevice::WriteOnly))
        return fail(u"cannot write "_s + file.fileName());
    QTextStream(&file) << u"CUPS_SERVER="_s << shellQuoted(cupsd.socketPath()) << u'\n'
                       << u"PRINT_QUEUE="_s << Queue << u'\n' << u"PRINT_OUTPUT="_s
                       << shellQuoted(cupsd.outputFolder(Queue)) << u'\n';
    if (!file.commit())
        return fail(u"cannot write "_s + file.fileName());

    int signal = 0;
    sigwait(&endSignals, &signal);
    return 0;
}
