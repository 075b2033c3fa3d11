#pragma once

#include "privatecupsd.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <cups/cups.h>

// Ends the test function where a fixture's call returns an error text.
#define REQUIRE_OK(expression)                                                                     \
    do {                                                                                           \
        const QString error_ = (expression);                                                       \
        QVERIFY2(error_.isEmpty(), qPrintable(error_));                                            \
    } while (false)

// Where a print test's libcups calls go: a scheduler of the test's own, or a
// socket of its choosing, never the machine's; and the user's own printer
// settings stay out of it, HOME being a folder of its own until it ends.
class PrintTestEnvironment
{
public:
    explicit PrintTestEnvironment(const PrivateCupsd &cupsd)
        : m_cupsd(cupsd)
        , m_realHome(qgetenv("HOME"))
    {
    }
    ~PrintTestEnvironment()
    {
        if (!m_realHome.isNull())
            qputenv("HOME", m_realHome);
    }
    Q_DISABLE_COPY_MOVE(PrintTestEnvironment)

    // Before the first libcups call, which reads the settings once; returns
    // an error text, or an empty string.
    QString enter()
    {
        if (!m_home.isValid())
            return QStringLiteral("no temporary folder for HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
        pointAtPrivateScheduler();
        return {};
    }

    void pointAtPrivateScheduler() { pointAt(m_cupsd.socketPath()); }

    // The program reads these on each job (Qt asks libcups afresh for every
    // printer it looks up); the test's own calls on this thread need telling.
    void pointAt(const QString &socket)
    {
        qputenv("CUPS_SERVER", QFile::encodeName(socket));
        qputenv("CUPS_SERVERROOT", QFile::encodeName(m_cupsd.serverRoot()));
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
        cupsSetServer(nullptr);
    }

    QString homePath() const { return m_home.path(); }

private:
    const PrivateCupsd &m_cupsd;
    QTemporaryDir m_home;
    QByteArray m_realHome;
};
