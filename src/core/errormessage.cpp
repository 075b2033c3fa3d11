/*
 * Puts a missing full stop after a message; empty ones stay empty.
 */
#include "errormessage.h"

QString withFullStop(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}
