#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <cups/cups.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

struct CupsLibrary;

// What a print job's steps share in speaking to the print server through
// libcups: the connection, the requests and the reading of their answers.

// How often a wait for the print server looks at whether it should go on.
inline constexpr double PollSeconds = 0.1;

struct HttpDeleter
{
    void operator()(http_t *http) const;
};
using HttpPtr = std::unique_ptr<http_t, HttpDeleter>;

struct IppDeleter
{
    void operator()(ipp_t *ipp) const;
};
using IppPtr = std::unique_ptr<ipp_t, IppDeleter>;

// Why a connection to the print server could not be made.
struct ConnectFailure
{
    enum class Kind {
        None,
        UnknownName, // the server's name was not found
        LookupUnfinished, // the name lookup did not end within the limit
        NoConnection, // the server did not take the connection
    };
    Kind kind = Kind::None;
    int error = 0; // the last attempt's errno, for NoConnection
};

// A connection to the scheduler that libcups names, within limit (its name's
// lookup included); nothing where it cannot be made, with why in *failure.
// giveUp() is heard all along. Every later wait on the connection comes back
// to keepWaiting(context) within PollSeconds.
// The connection is encrypted as libcups's settings say, or as encryption
// says where given.
HttpPtr connectToScheduler(const CupsLibrary &cups, std::chrono::milliseconds limit,
                           const std::function<bool()> &giveUp,
                           int (*keepWaiting)(http_t *, void *), void *context,
                           ConnectFailure *failure,
                           std::optional<http_encryption_t> encryption = std::nullopt);

// Whether the scheduler refuses requests that are not encrypted ("426
// Upgrade Required"), asked on a plain connection of its own within limit.
// libcups reports a secure connection that failed as a printer not found or
// as a bad file descriptor; this tells it apart.
bool schedulerWantsEncryption(const CupsLibrary &cups, std::chrono::milliseconds limit,
                              const std::function<bool()> &giveUp,
                              int (*keepWaiting)(http_t *, void *), void *context);

// A text that libcups or the print server gives, as outsideText() shows it.
QString fromCups(const char *text);

// Whether a request's status is an error.
bool requestFailed(ipp_status_t status);

QByteArrayList keywords(const CupsLibrary &cups, ipp_attribute_t *attribute);

void requestAttributes(const CupsLibrary &cups, ipp_t *request,
                       std::initializer_list<const char *> names);

// The attributes of these names of the printer at uri; none where it has no URI.
IppPtr printerAttributes(const CupsLibrary &cups, http_t *http, const QByteArray &uri,
                         std::initializer_list<const char *> names);

// The printers of the class at uri.
QByteArrayList memberNames(const CupsLibrary &cups, http_t *http, const QByteArray &uri);
