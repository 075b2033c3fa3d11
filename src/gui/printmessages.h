#pragma once

// What printing reports, whichever way the page goes; the error box adds the
// closing full stop. The first three, and the "CUPS Error.  Code: N." line,
// are the program's own texts of old and stay in English; everything added to
// them is Russian, as the rest of the program.
namespace PrintMessages {
inline constexpr char PrintingInProgress[] = "Printing in progress";
inline constexpr char NoDefaultPrinter[] = "There is no default printer currently selected";
inline constexpr char PrinterNotValid[] = "Printer selected is not valid";

inline constexpr char JobRefused[] = "Принтер не принял задание печати";
inline constexpr char NotRendered[] = "Не удалось подготовить страницу к печати";
// In place of a libcups call's status where it gives none.
inline constexpr char CupsFailed[] = "Сбой системы печати CUPS";
// The second line under "CUPS Error.  Code: N.", in place of a system text
// such as "Bad file descriptor" that tells the user nothing.
inline constexpr char ServiceUnreachable[] = "Служба печати не запущена или недоступна";
// %1: seconds.
inline constexpr char ServiceSilent[] = "Служба печати не ответила за %1 с";
// %1: the printer. The queue's own state message follows on a line of its own.
inline constexpr char QueueStopped[]
    = "Страница ждёт в очереди принтера %1: очередь остановлена. Страница будет "
      "напечатана, когда очередь снова запустят";
} // namespace PrintMessages
