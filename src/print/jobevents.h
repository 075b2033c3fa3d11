#pragma once

#include "jobprogress.h"

#include <QByteArray>

#include <cups/cups.h>

#include <optional>

struct CupsLibrary;

// The print server's events of one job, pulled from a subscription made
// right after the job. A server that keeps no job history forgets a printed
// job as it forgets a failed one; its events still tell the two apart.
class JobEvents
{
public:
    JobEvents() = default;
    // Subscribes to the job's events; none where the server offers no
    // subscription.
    static JobEvents subscribe(const CupsLibrary &cups, http_t *http, const QByteArray &printerUri,
                               int jobId);

    bool isSubscribed() const { return m_subscription > 0; }

    // How the job ended, where an event says it did; none where no event
    // says so, or the server cannot be asked.
    std::optional<JobEnding> ending(const CupsLibrary &cups, http_t *http) const;

private:
    JobEvents(const QByteArray &printerUri, int subscription)
        : m_printerUri(printerUri)
        , m_subscription(subscription)
    {
    }

    QByteArray m_printerUri;
    int m_subscription = 0;
};
