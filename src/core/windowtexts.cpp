/*
 * Builds the two Russian texts that carry the school's telephone and e-mail.
 */
#include "windowtexts.h"

#include "contacts.h"

using namespace Qt::StringLiterals;

QString resultsCaption()
{
    // One arg() call fills both places, so a "%2" inside the first value would not be replaced.
    return u"ГЭР \"Солмарта\".По всем вопросам обращайтесь по телефонам: %1 или по E-mail: %2"_s
        .arg(ContactTelephone, ContactEmail);
}

QString congratulationText()
{
    return u"Сотрудники нашей школы ГЭР \"Солмарта\" поздравляют Вас с окончанием тестирования. По "
           u"\n"
           u"всем вопросам обращайтесь по телефонам: %1 или по электронной почте %2\n "_s.arg(
               ContactTelephone, ContactEmail);
}
