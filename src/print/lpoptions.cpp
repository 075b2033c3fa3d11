/*
 * Gathers the places where a user can name a default printer, then picks the name from them.
 * Reading and choosing are separate, so namedDefaultPrinter works on the settings alone and
 * touches neither environment nor files.
 */
#include "lpoptions.h"

#include <QFile>

using namespace Qt::StringLiterals;

UserPrinterSettings UserPrinterSettings::current()
{
    UserPrinterSettings settings;
    if (qEnvironmentVariableIsSet("LPDEST"))
        settings.lpdest = qEnvironmentVariable("LPDEST");
    settings.printerVariable = qEnvironmentVariable("PRINTER");
    const QStringList files{
        qEnvironmentVariable("HOME") + u"/.cups/lpoptions"_s,
        qEnvironmentVariable("CUPS_SERVERROOT", u"/etc/cups"_s) + u"/lpoptions"_s,
    };
    // A file that does not open is skipped; the order of the rest is kept, as the choice depends
    // on it.
    for (const QString &path : files) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            settings.lpoptionsFiles.append(file.readAll());
    }
    return settings;
}

std::optional<QString> namedDefaultPrinter(const UserPrinterSettings &settings)
{
    // Set but empty still counts, and ends the search with an empty name.
    if (settings.lpdest)
        return settings.lpdest;
    if (!settings.printerVariable.isEmpty() && settings.printerVariable != u"lp"_s)
        return settings.printerVariable;
    // The user's file before the system's; in a file, its last Default line.
    for (const QByteArray &text : settings.lpoptionsFiles) {
        std::optional<QString> named;
        for (const QByteArray &line : text.split('\n')) {
            // "Default name [options]", in any case, as libcups reads it.
            const QList<QByteArray> words = line.simplified().split(' ');
            // Later lines overwrite earlier ones: "Default a" then "default b/draft" gives
            // "b/draft".
            if (words.size() >= 2 && words.first().toLower() == "default")
                named = QString::fromUtf8(words.at(1));
        }
        if (named)
            return named;
    }
    return std::nullopt;
}
