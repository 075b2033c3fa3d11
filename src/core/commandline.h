#pragma once

#include <QString>
#include <QStringList>

// What the program answers on its command line before any window system is
// reached: its usage and version, and a refusal of what it does not know.
// Qt's own options, and those a session manager passes, are left to Qt.
class CommandLine
{
public:
    enum class Outcome { Run, Help, Version, Error };

    explicit CommandLine(const QStringList &arguments);

    Outcome outcome() const { return m_outcome; }
    // The text to print: usage or version on the standard output, an error
    // on the standard error; empty when the program runs.
    const QString &text() const { return m_text; }
    // 0 after usage or version, 2 after an error.
    int exitCode() const { return m_outcome == Outcome::Error ? 2 : 0; }

    static QString usage(const QString &programName);
    static QString version();

private:
    Outcome m_outcome = Outcome::Run;
    QString m_text;
};
