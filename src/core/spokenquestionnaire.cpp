/*
 * Builds the Russian sentences for a screen reader from fixed texts and the arguments alone,
 * keeping no state between calls; ratingDescription() puts statementPlace() before the scale's
 * meaning.
 */
#include "spokenquestionnaire.h"

#include "questionnaireconstants.h"
#include "questiontexts.h"

using namespace Qt::StringLiterals;

QString spokenStart()
{
    // The memo's lines are wrapped by hand for the eye.
    return Instructions.toString().simplified()
        + u" Чтобы начать тест, нажмите Tab, затем Пробел на кнопке «Далее»."_s;
}

QString statementPlace(int item)
{
    return u"Утверждение %1 из %2"_s.arg(item).arg(QuestionCount);
}

QString ratingDescription(int item)
{
    // Item 0 or 101 gets the scale alone, not a place such as "Утверждение 0 из 100".
    if (item < 1 || item > QuestionCount)
        return ScaleMeaning.toString();
    if (item == 1)
        return statementPlace(item) + u". "_s + ScaleMeaning.toString();
    return statementPlace(item);
}

QString pagePrinted(const QString &printer)
{
    if (printer.isEmpty())
        return u"Страница отправлена на принтер."_s;
    return u"Страница отправлена на принтер %1."_s.arg(printer);
}
