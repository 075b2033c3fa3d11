/*
 * Picks the noun's form from the last two digits of a number and puts number and noun together;
 * both text functions rely on nounForm() for the choice.
 */
#include "countednoun.h"

#include <cstdlib>

NounForm nounForm(int number)
{
    // 111 leaves 11, which both tests below shut out, so it takes Many; 121 leaves 21 and takes
    // One.
    const int n = std::abs(number) % 100;
    if (n % 10 == 1 && n != 11)
        return NounForm::One;
    if (n % 10 >= 2 && n % 10 <= 4 && (n < 12 || n > 14))
        return NounForm::Few;
    return NounForm::Many;
}

QString countedNoun(int number, QStringView one, QStringView few, QStringView many, QChar space)
{
    const NounForm form = nounForm(number);
    const QStringView noun = form == NounForm::One ? one : form == NounForm::Few ? few : many;
    return QString::number(number) + space + noun.toString();
}

QString secondsText(qint64 seconds)
{
    // The form is that of the last two digits, whatever the number.
    const NounForm form = nounForm(int(seconds % 100));
    const QStringView noun = form == NounForm::One ? u"секунду"
        : form == NounForm::Few                    ? u"секунды"
                                                   : u"секунд";
    return QString::number(seconds) + QChar(u'\u00A0') + noun.toString();
}
