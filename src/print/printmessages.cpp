/*
 * Builds the multi-line texts that report on printing: a fixed English line with Russian help
 * beneath, or a caller's lines joined without blanks or repeats.
 */
#include "printmessages.h"

using namespace Qt::StringLiterals;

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
    // The queue's name is quoted first, so Results enters the help's %1 as «Results».
    return withHelp(PrinterNotValid,
                    QString::fromUtf8(NamedPrinterNotValidHelp)
                        .arg(QString::fromUtf8(PrinterByQueue).arg(printer)));
}

QString withLines(const QString &happened, const QStringList &details, const QString &next)
{
    QStringList lines{happened};
    // Going through the same filter as the details, an empty next adds no line.
    for (const QString &line : details + QStringList{next}) {
        const QString text = line.trimmed();
        if (!text.isEmpty() && !lines.contains(text))
            lines.append(text);
    }
    return lines.join(u'\n');
}

QString labelled(const char *label, const QString &text)
{
    QString said = text.trimmed();
    // An ellipsis keeps its dots: only a lone stop goes.
    if (said.endsWith(u'.') && !said.endsWith(u".."_s))
        said.chop(1);
    // Tested after the stop is cut, so "." alone gives no label around nothing; withLines() then
    // drops the empty result.
    if (said.isEmpty())
        return {};
    return QString::fromUtf8(label).arg(said);
}

} // namespace PrintMessages
