#pragma once

// What printing reports, whichever way the page goes; the error box adds the
// closing full stop.
namespace PrintMessages {
inline constexpr char PrintingInProgress[] = "Printing in progress";
inline constexpr char NoDefaultPrinter[] = "There is no default printer currently selected";
inline constexpr char PrinterNotValid[] = "Printer selected is not valid";
inline constexpr char JobRefused[] = "The printer did not accept the print job";
} // namespace PrintMessages
