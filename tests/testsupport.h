#pragma once

// What the window tests share: finding a window's controls, answering the
// message boxes the program opens, and keeping printing away from the
// machine's printers.

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QLatin1StringView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

// The control of a window by its object name, as the windows name them; a
// missing one ends the test at once.
template<typename Widget = QWidget> Widget *control(QWidget &window, const char *name)
{
    auto *widget = window.findChild<Widget *>(QLatin1StringView(name));
    if (!widget)
        qFatal("%s has no control %s", qPrintable(window.objectName()), name);
    return widget;
}

// Does what opens a modal message box (a press of Printout, say), answers
// the box with Enter as a user would and returns its text; empty if no box
// came up. The box is modal, so open() returns only once it is closed.
template<typename Open> QString answerMessageBox(Open &&open)
{
    QString shown;
    // Runs in the box's own event loop; stopped with the timer if no box
    // came up.
    QTimer answer;
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    answer.start(0);
    open();
    return shown;
}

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
