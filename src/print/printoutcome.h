#pragma once

#include <QMetaType>
#include <QString>

// How a print job ended, as the results window reports it.
struct PrintOutcome
{
    enum class Status {
        Accepted, // taken by the print system; nothing to say
        Held, // taken, but waiting in a stopped queue
        Refused, // the print system did not take it
        Failed, // no job: no printer, no print system, no answer
    };

    Status status = Status::Accepted;
    // For the error box, whose rule adds a full stop only where the last line
    // has none (an English line of old); empty when accepted.
    QString message;
    // The printer that took the page, named as the messages name it
    // («Results», «Офис» (Results)); empty where it is not known.
    QString printer;

    static PrintOutcome accepted() { return {}; }
    static PrintOutcome held(const QString &message) { return {Status::Held, message, {}}; }
    static PrintOutcome refused(const QString &message) { return {Status::Refused, message, {}}; }
    static PrintOutcome failed(const QString &message) { return {Status::Failed, message, {}}; }
};
