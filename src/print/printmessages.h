#pragma once

#include <QString>

// What printing reports, whichever way the page goes; the error box adds the
// closing full stop. The first three, and the "CUPS Error.  Code: N." line,
// are the program's own texts of old and stay in English; everything added to
// them is Russian, as the rest of the program.
namespace PrintMessages {
inline constexpr char PrintingInProgress[] = "Printing in progress";
inline constexpr char NoDefaultPrinter[] = "There is no default printer currently selected";
inline constexpr char PrinterNotValid[] = "Printer selected is not valid";
// Beneath each of them, in Russian, what happened and what to do.
inline constexpr char PrintingInProgressHelp[]
    = "Предыдущая страница ещё печатается. Дождитесь, пока печать закончится, и нажмите "
      "«Распечатка» снова";
inline constexpr char NoDefaultPrinterHelp[]
    = "Принтер по умолчанию не выбран. Выберите его в настройках принтеров системы или "
      "обратитесь к администратору";
// %1: the printer asked for, as PrinterByQueue names it.
inline constexpr char NamedPrinterNotValidHelp[]
    = "Принтер %1, выбранный для печати, не найден. Выберите другой принтер в настройках "
      "принтеров системы или обратитесь к администратору";
inline constexpr char PrinterNotValidHelp[]
    = "Принтер, выбранный для печати, не найден. Выберите другой принтер в настройках "
      "принтеров системы или обратитесь к администратору";

inline constexpr char JobRefused[] = "Принтер не принял задание печати";
inline constexpr char NotRendered[] = "Не удалось подготовить страницу к печати";
// In place of a libcups call's status where it gives none.
inline constexpr char CupsFailed[] = "Сбой системы печати CUPS";
// The second line under "CUPS Error.  Code: N.", in place of a system text
// such as "Bad file descriptor" that tells the user nothing.
inline constexpr char ServiceUnreachable[] = "Служба печати не запущена или недоступна";
// %1: seconds.
inline constexpr char ServiceSilent[] = "Служба печати не ответила за %1 с";
// %1: the print server's name, %2: seconds.
inline constexpr char ServerNameSilent[]
    = "Сервер печати «%1» не удалось найти в сети за %2 с. Проверьте подключение к сети или "
      "попросите администратора проверить имя сервера печати";
inline constexpr char ServerNameUnknown[]
    = "Сервер печати «%1» не найден в сети. Проверьте подключение к сети или попросите "
      "администратора проверить имя сервера печати";
// A server that takes jobs only from a user who logs in: the program never
// asks for a password (a prompt in a terminal would hold it up).
inline constexpr char LoginRequired[]
    = "Сервер печати принимает задания только после входа с именем и паролем. Попросите "
      "администратора разрешить печать с этого компьютера без пароля или настроить вход "
      "в параметрах принтеров системы";

// A server that asks for an encrypted connection that cannot be made: a
// broken certificate, or no encryption on offer.
inline constexpr char SecureConnectionFailed[]
    = "Не удалось установить защищённое соединение со службой печати. Попросите "
      "администратора проверить сертификат сервера печати и настройки шифрования";
// A server that refuses this computer's jobs whoever logs in, such as one
// whose printer is not shared; %1: the printer.
inline constexpr char PrintingNotPermitted[]
    = "Служба печати не разрешает печатать на принтере %1 с этого компьютера. Попросите "
      "администратора открыть общий доступ к принтеру или разрешить печать с этого компьютера";

// The printer in the texts below: its description, then its queue.
inline constexpr char PrinterWithDescription[] = "«%1» (%2)";
inline constexpr char PrinterByQueue[] = "«%1»";

// The page did not print and will not; %1: the printer. The printer's own
// message follows on a line of its own.
inline constexpr char JobAborted[] = "Принтер %1 не напечатал страницу: задание прервано";
inline constexpr char JobCancelled[]
    = "Страница не напечатана: задание печати на принтере %1 отменено. Нажмите «Распечатка» "
      "снова";

// The page was taken and then lost, so it will not print; %1: the printer.
// Each ends with what to do.
inline constexpr char JobVanished[]
    = "Страница не напечатана: задание пропало из очереди принтера %1, не дойдя до печати. "
      "Нажмите «Распечатка» снова";
// %2: the seconds waited for the print server.
inline constexpr char ServerLostJob[]
    = "Страница, скорее всего, не напечатана: служба печати перестала отвечать, когда "
      "страница ждала печати на принтере %1, и не ответила за %2 с. Проверьте, вышла ли "
      "страница, и если нет, нажмите «Распечатка» снова";

// The page waits and will print later; %1: the printer.
inline constexpr char QueueStopped[]
    = "Страница ждёт в очереди принтера %1: очередь остановлена. Страница будет "
      "напечатана, когда очередь снова запустят";
inline constexpr char JobHeld[]
    = "Страница ждёт в очереди принтера %1: задание задержано. Страница будет напечатана, "
      "когда задание выпустят";
inline constexpr char WaitsBehindOthers[]
    = "Страница ждёт в очереди принтера %1 за другими заданиями и будет напечатана в свой "
      "черёд";
// Why, on the line after JobHeld.
inline constexpr char HeldForLogin[]
    = "Сервер печати ждёт для этого задания имя пользователя и пароль";
inline constexpr char HeldUntilReleased[]
    = "Очередь задерживает задания, пока их не выпустит администратор";
inline constexpr char HeldForResources[]
    = "Принтер не готов к этому заданию, задание будет повторено";
inline constexpr char PrinterUnreachable[]
    = "Принтер %1 недоступен: возможно, он выключен или не подключён. Страница ждёт в "
      "очереди и будет напечатана, когда принтер станет доступен";
inline constexpr char PrinterTrouble[]
    = "Принтер %1 сообщает о неполадке. Страница ждёт в очереди и будет напечатана, когда "
      "неполадку устранят";
// A printer's own message, on a line of its own beneath the program's:
// %1, without its closing full stop.
inline constexpr char PrinterSays[] = "Сообщение принтера: «%1»";
// %1: the class. Each member's message follows on a line of its own.
inline constexpr char ClassStopped[]
    = "Все принтеры группы %1 остановлены. Страница ждёт в очереди и будет напечатана, когда "
      "один из них запустят";

// The old English texts with their Russian lines beneath.
QString printingInProgressMessage();
QString noDefaultPrinterMessage();
// printer: the queue asked for, as outsideText() shows it; none where unknown.
QString printerNotValidMessage(const QString &printer = {});

// Windows' spooler. It removes a job from the queue as soon as it has
// printed, or as soon as someone deletes it, and a look at the queue may miss
// either moment: a job seen only waiting and then gone may have printed or
// not. %1: the printer.
inline constexpr char JobLeftQueue[]
    = "Задание ушло из очереди принтера %1, но система печати не сообщила, что страница "
      "напечатана. Проверьте, вышла ли страница, и если нет, нажмите «Распечатка» снова";
} // namespace PrintMessages
