#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

// While it lives, the print system is a socket that nothing listens on, so
// that Printout meets no printer whatever the machine has.
class NoPrintServer
{
public:
    NoPrintServer()
        : m_previous(qgetenv("CUPS_SERVER"))
        , m_hadPrevious(qEnvironmentVariableIsSet("CUPS_SERVER"))
    {
        if (!m_folder.isValid())
            qFatal("no temporary folder for the print server's socket");
        qputenv("CUPS_SERVER", QFile::encodeName(m_folder.filePath(QStringLiteral("none.sock"))));
    }
    ~NoPrintServer()
    {
        if (m_hadPrevious)
            qputenv("CUPS_SERVER", m_previous);
        else
            qunsetenv("CUPS_SERVER");
    }
    Q_DISABLE_COPY_MOVE(NoPrintServer)

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
    bool m_hadPrevious;
};
