/*
 * Has the print server record one job's events over IPP, and later reads them back to learn how
 * the job ended. The subscription is tied to the job's number, so it has to be made while the
 * server still knows the job. Its id and the printer's URI are kept for the later request, while
 * the connection is handed in anew for each call. Where subscribing fails, the object stays
 * unsubscribed and gives no ending, without asking the server.
 */
#include "jobevents.h"

#include "cupslibrary.h"
#include "cupsrequests.h"

#include <array>

namespace {

ipp_t *newRequest(const CupsLibrary &cups, ipp_op_t operation, const QByteArray &printerUri)
{
    ipp_t *request = cups.ippNewRequest(operation);
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                      printerUri.constData());
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                      cups.cupsUser());
    return request;
}

bool hasEnded(ipp_jstate_t state)
{
    return state == IPP_JSTATE_COMPLETED || state == IPP_JSTATE_ABORTED
        || state == IPP_JSTATE_CANCELED;
}

} // namespace

JobEvents JobEvents::subscribe(const CupsLibrary &cups, http_t *http, const QByteArray &printerUri,
                               int jobId)
{
    if (printerUri.isEmpty())
        return {};
    ipp_t *request = newRequest(cups, IPP_OP_CREATE_JOB_SUBSCRIPTIONS, printerUri);
    cups.ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-job-id", jobId);
    // Pulled by the program (ippget): nothing is sent to it.
    cups.ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method", nullptr,
                      "ippget");
    static constexpr std::array<const char *, 2> Events{"job-completed", "job-state-changed"};
    cups.ippAddStrings(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events",
                       int(Events.size()), nullptr, Events.data());
    // cupsDoRequest frees the request whatever comes of it, so only the response needs an owner
    // here.
    const IppPtr response(cups.cupsDoRequest(http, request, "/"));
    if (requestFailed(cups.cupsLastError()))
        return {};
    const int subscription = cups.ippGetInteger(
        cups.ippFindAttribute(response.get(), "notify-subscription-id", IPP_TAG_INTEGER), 0);
    // A response without the attribute reads as 0, which gives an unsubscribed object, just as a
    // failed request does.
    return subscription > 0 ? JobEvents(printerUri, subscription) : JobEvents();
}

std::optional<JobEnding> JobEvents::ending(const CupsLibrary &cups, http_t *http) const
{
    if (!isSubscribed())
        return std::nullopt;
    ipp_t *request = newRequest(cups, IPP_OP_GET_NOTIFICATIONS, m_printerUri);
    cups.ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-ids",
                       m_subscription);
    // The server answers at once with the events it has so far, rather than holding the request
    // open for the next one.
    cups.ippAddBoolean(request, IPP_TAG_OPERATION, "notify-wait", 0);
    const IppPtr response(cups.cupsDoRequest(http, request, "/"));
    if (requestFailed(cups.cupsLastError()))
        return std::nullopt;
    // The events come in their order; the last that names the job's state
    // is how it stands.
    std::optional<JobEnding> last;
    for (ipp_attribute_t *attribute = cups.ippFirstAttribute(response.get()); attribute;
         attribute = cups.ippNextAttribute(response.get())) {
        // Attributes without a name merely separate one group from the next.
        if (cups.ippGetGroupTag(attribute) != IPP_TAG_EVENT_NOTIFICATION
            || !cups.ippGetName(attribute))
            continue;
        const QByteArray name = cups.ippGetName(attribute);
        if (name == "job-state") {
            // A new state starts with empty reasons, so those of an earlier event do not linger:
            // processing (5) and then completed (9) leaves 9 with its own reasons. Reasons read
            // before any state are dropped.
            last = JobEnding{ipp_jstate_t(cups.ippGetInteger(attribute, 0)), {}};
        } else if (name == "job-state-reasons" && last) {
            last->reasons = keywords(cups, attribute);
        }
    }
    if (!last || !hasEnded(last->state))
        return std::nullopt;
    return last;
}
