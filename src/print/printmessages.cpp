/*
 * Joins each fixed English message to its Russian help on the next line, decoding the UTF-8
 * constants on the way.
 */
#include "printmessages.h"

namespace PrintMessages {

namespace {

QString withHelp(const char *message, const QString &help)
{
    return QString::fromUtf8(message) + u'\n' + help;
}

} // namespace

QString printingInProgressMessage()
{
    return withHelp(PrintingInProgress, QString::fromUtf8(PrintingInProgressHelp));
}

QString noDefaultPrinterMessage()
{
    return withHelp(NoDefaultPrinter, QString::fromUtf8(NoDefaultPrinterHelp));
}

QString printerNotValidMessage(const QString &printer)
{
    if (printer.isEmpty())
        return withHelp(PrinterNotValid, QString::fromUtf8(PrinterNotValidHelp));
    // The name is quoted first and then put into the help: "office" appears there as «office».
    return withHelp(PrinterNotValid,
                    QString::fromUtf8(NamedPrinterNotValidHelp)
                        .arg(QString::fromUtf8(PrinterByQueue).arg(printer)));
}

} // namespace PrintMessages
