#pragma once

#include <QByteArray>

// Answers that a test's stand-in for a print server sends itself, whole
// HTTP/1.1 responses as a CUPS scheduler would word them.
namespace CannedAnswer {

// An IPP response of the given status, with status-message, to the request
// of this request-id and IPP version.
QByteArray ipp(int status, const QByteArray &message, int requestId, int versionMajor = 2,
               int versionMinor = 0);
// A bare HTTP status without a body; 426 Upgrade Required asks for TLS as
// cupsd does.
QByteArray http(int status);
// The answer to an "OPTIONS *" that asks to upgrade to TLS, after which
// the TLS handshake starts.
QByteArray switchingToTls();
// The interim answer to a request that waits for it before its body.
QByteArray continueAnswer();

} // namespace CannedAnswer
