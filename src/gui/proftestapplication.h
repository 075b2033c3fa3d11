#pragma once

#include <QApplication>

// The application object: sets the program's title, its icon and Qt's own
// texts in Russian, and shows the program's error box.
class ProftestApplication : public QApplication
{
    Q_OBJECT

public:
    ProftestApplication(int &argc, char **argv);

    // Shows an error that escapes a handler instead of ending the program;
    // a last net, not the way errors are reported.
    bool notify(QObject *receiver, QEvent *event) override;

    // A modal error box titled with the program's title; a full stop is
    // added to the message as withFullStop() says.
    static void showError(const QString &message);
    // The same box with the warning icon, for what went only partly wrong: a
    // page that waits in the queue and will print later.
    static void showWarning(const QString &message);
};
