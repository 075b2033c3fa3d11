#include "lpoptions.h"

#include <QFile>

using namespace Qt::StringLiterals;

UserPrinterSettings UserPrinterSettings::current()
{
    UserPrinterSettings settings;
    settings.lpdestSet = qEnvironmentVariableIsSet("LPDEST");
    settings.printerVariable = qEnvironmentVariable("PRINTER");
    const QStringList files{
        qEnvironmentVariable("HOME") + u"/.cups/lpoptions"_s,
        qEnvironmentVariable("CUPS_SERVERROOT", u"/etc/cups"_s) + u"/lpoptions"_s,
    };
    for (const QString &path : files) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            settings.lpoptionsFiles.append(file.readAll());
    }
    return settings;
}

bool namesDefaultPrinter(const UserPrinterSettings &settings)
{
    if (settings.lpdestSet)
        return true;
    if (!settings.printerVariable.isEmpty() && settings.printerVariable != u"lp"_s)
        return true;
    for (const QByteArray &text : settings.lpoptionsFiles) {
        for (const QByteArray &line : text.split('\n')) {
            // "Default name [options]", in any case, as libcups reads it.
            const QByteArray words = line.simplified().toLower();
            if (words.startsWith("default "))
                return true;
        }
    }
    return false;
}
