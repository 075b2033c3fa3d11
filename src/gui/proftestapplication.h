#pragma once

#include <QApplication>

// The application object: sets the program's title, its icon and Qt's own
// texts in Russian, and reports an error that escapes a handler instead of
// ending the program.
class ProftestApplication : public QApplication
{
    Q_OBJECT

public:
    ProftestApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // A modal error box titled with the program's title.
    static void showError(const QString &message);
};
