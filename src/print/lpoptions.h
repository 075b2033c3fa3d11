#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Where a user, rather than the print server, names the default printer, as
// libcups looks for it: $LPDEST, $PRINTER (but its stock "lp") and the
// "Default" lines of the lpoptions files.
struct UserPrinterSettings
{
    std::optional<QString> lpdest;
    QString printerVariable;
    // The contents of ~/.cups/lpoptions and of the system's lpoptions.
    QList<QByteArray> lpoptionsFiles;

    // This process's environment and files.
    static UserPrinterSettings current();
};

// The default printer that the settings name, as libcups takes it (possibly
// empty: $LPDEST set to nothing), or none where they name none: then a
// missing one is the user's wrong choice, not the lack of a default.
std::optional<QString> namedDefaultPrinter(const UserPrinterSettings &settings);
