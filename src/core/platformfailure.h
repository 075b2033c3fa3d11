#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Qt ends a program that reaches no window system with an abort, a core file
// and an English line about reinstalling it. While the application object
// starts, this turns that into one Russian line on the standard error that
// says what is missing and how to start the program, then Qt's own detail,
// and exit code 1. Qt's other messages of the start come out as usual.
class PlatformFailure
{
public:
    PlatformFailure();
    ~PlatformFailure();
    Q_DISABLE_COPY_MOVE(PlatformFailure)

    // The application object has started: what Qt said goes out as usual.
    void release();

    // The Russian line for a start that failed on `platform` (the plugin
    // that Qt named, empty if none; `found` if Qt has it), given the display
    // variables.
    static QString explanation(const QString &platform, bool found, const QString &x11Display,
                               const QString &waylandDisplay);
    // Qt's messages of the failed start with its advice to reinstall left
    // out: what the platform itself said.
    static QStringList detail(const QStringList &messages);
    // The platform plugin that Qt's messages name.
    static QString failedPlatform(const QStringList &messages);
};
