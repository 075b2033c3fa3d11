#pragma once

#include <QString>
#include <QStringView>

// The form a Russian noun takes after a number: 1 and 21 take One ("балл",
// "секунда"), 2..4 and 22..24 Few ("балла", "секунды"), the rest, 11..14
// among them, Many ("баллов", "секунд").
enum class NounForm { One, Few, Many };

NounForm nounForm(int number);

// The number, the space given and the noun in its form: "3 балла".
QString countedNoun(int number, QStringView one, QStringView few, QStringView many,
                    QChar space = u' ');

// Seconds as a box says them, a non-breaking space before the noun, so that
// a line never breaks between them: "15 секунд", "1 секунду", "2 секунды"
// (the accusative, after "за").
QString secondsText(qint64 seconds);
