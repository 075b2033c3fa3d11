#pragma once

// What printing reports, whichever way the page goes; the error box adds the
// closing full stop.
namespace PrintMessages {
inline constexpr char PrintingInProgress[] = "Printing in progress";
inline constexpr char NoDefaultPrinter[] = "There is no default printer currently selected";
inline constexpr char PrinterNotValid[] = "Printer selected is not valid";
inline constexpr char JobRefused[] = "The printer did not accept the print job";
inline constexpr char NotRendered[] = "The page could not be prepared for printing";
// The second line under "CUPS Error.  Code: N.", in place of a system text
// such as "Bad file descriptor" that tells the user nothing.
inline constexpr char ServiceUnreachable[]
    = "The print service is not running or cannot be reached";
// %1: seconds.
inline constexpr char ServiceSilent[] = "The print service did not answer within %1 seconds";
// %1: the queue's name. The queue's own state message follows on a line of its own.
inline constexpr char QueueStopped[]
    = "The page waits in the queue of printer \"%1\", which is stopped";
} // namespace PrintMessages
