#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Where a user, rather than the print server, names the default printer, as
// libcups looks for it: $LPDEST, $PRINTER (but its stock "lp") and the
// "Default" lines of the lpoptions files.
struct UserPrinterSettings
{
    bool lpdestSet = false;
    QString printerVariable;
    // The contents of ~/.cups/lpoptions and of the system's lpoptions.
    QList<QByteArray> lpoptionsFiles;

    // This process's environment and files.
    static UserPrinterSettings current();
};

// Whether the settings name a default printer: then a missing one is the
// user's wrong choice, not the lack of a default.
bool namesDefaultPrinter(const UserPrinterSettings &settings);
