#pragma once

#include <QString>
#include <QStringList>

#include <array>

// What printing reports, whichever way the page goes. The first three, and
// the "CUPS Error.  Code: N." line, are the program's own texts of old and
// stay in English, without a full stop of their own: the error box adds the
// closing one to the last line where it has none. Everything added to them is
// Russian, and reads as the teacher wants it: whether the page has printed,
// then what to do. Each Russian sentence ends with its own full stop; a text
// from the print service or the system has a line of its own, under a label
// (PrinterSays, Reason). The words are those of docs/glossary.md: «служба
// печати», «принтер», «страница».
namespace PrintMessages {
inline constexpr char PrintingInProgress[] = "Printing in progress";
inline constexpr char NoDefaultPrinter[] = "There is no default printer currently selected";
inline constexpr char PrinterNotValid[] = "Printer selected is not valid";
// Beneath each of them, in Russian, what happened and what to do.
inline constexpr char PrintingInProgressHelp[]
    = "Предыдущая страница ещё печатается. Дождитесь, пока печать закончится, и нажмите "
      "«Распечатка» снова.";
inline constexpr char NoDefaultPrinterHelp[]
    = "Страница не напечатана: не выбран принтер по умолчанию. Выберите его в настройках "
      "принтеров или попросите об этом администратора, затем нажмите «Распечатка» снова.";
// %1: the printer asked for, as PrinterByQueue names it.
inline constexpr char NamedPrinterNotValidHelp[]
    = "Страница не напечатана: принтер %1, выбранный для печати, не найден. Выберите другой "
      "принтер по умолчанию в настройках принтеров или попросите об этом администратора, затем "
      "нажмите «Распечатка» снова.";
inline constexpr char PrinterNotValidHelp[]
    = "Страница не напечатана: принтер, выбранный для печати, не найден. Выберите другой "
      "принтер по умолчанию в настройках принтеров или попросите об этом администратора, затем "
      "нажмите «Распечатка» снова.";

// The last line of a page that did not print and may simply be sent again.
inline constexpr char PrintAgain[] = "Нажмите «Распечатка» снова.";

// The printer did not take the page; %1: the printer. The print service's
// reason follows, then what to do.
inline constexpr char JobRefused[] = "Страница не напечатана: принтер %1 её не принял.";
inline constexpr char JobRefusedNext[]
    = "Попросите администратора проверить принтер или выберите другой принтер по умолчанию, "
      "затем нажмите «Распечатка» снова.";
// %1: the printer.
inline constexpr char NotRendered[]
    = "Страница не напечатана: программе не удалось подготовить её для принтера %1. Нажмите "
      "«Распечатка» снова.";

// The print service failed without a status of its own, or cannot be used
// at all on this computer. Its reason, if any, goes between the two.
inline constexpr char ServiceFailed[] = "Страница не напечатана: сбой службы печати.";
inline constexpr char ServiceFailedNext[]
    = "Попросите администратора проверить службу печати и нажмите «Распечатка» снова.";
// The print service refused a request of this program.
inline constexpr char ServiceRefused[] = "Страница не напечатана: служба печати её не приняла.";
// The second line under "CUPS Error.  Code: N.", in place of a system text
// such as "Bad file descriptor" that tells the user nothing; the system's
// reason, if any, goes between the two.
inline constexpr char ServiceUnreachable[]
    = "Страница не напечатана: служба печати не запущена или недоступна.";
inline constexpr char ServiceUnreachableNext[]
    = "Попросите администратора запустить службу печати или проверить подключение к ней, затем "
      "нажмите «Распечатка» снова.";
// %1: the time waited, as secondsText() says it.
inline constexpr char ServiceSilent[]
    = "Страница не напечатана: служба печати не ответила за %1. Проверьте подключение к сети и "
      "нажмите «Распечатка» снова; если страница опять не напечатается, попросите "
      "администратора проверить службу печати.";
// %1: the print service's address (a computer's name), %2: the time waited.
inline constexpr char ServerNameSilent[]
    = "Страница не напечатана: адрес службы печати «%1» не удалось найти в сети за %2. "
      "Проверьте подключение к сети и нажмите «Распечатка» снова; если страница опять не "
      "напечатается, попросите администратора проверить адрес службы печати.";
inline constexpr char ServerNameUnknown[]
    = "Страница не напечатана: адрес службы печати «%1» не найден в сети. Проверьте "
      "подключение к сети и нажмите «Распечатка» снова; если страница опять не напечатается, "
      "попросите администратора проверить адрес службы печати.";
// A print service that takes pages only from a user who logs in: the program
// never asks for a password (a prompt in a terminal would hold it up). It
// follows a line that says the page did not print.
inline constexpr char LoginRequired[]
    = "Служба печати принимает страницы только после входа с именем пользователя и паролем, а "
      "программа их не запрашивает. Попросите администратора разрешить печать с этого "
      "компьютера без пароля, затем нажмите «Распечатка» снова.";

// A print service that asks for an encrypted connection that cannot be made:
// a broken certificate, or no encryption on offer. Its reason, if any, goes
// between the two.
inline constexpr char SecureConnectionFailed[]
    = "Страница не напечатана: не удалось установить защищённое соединение со службой печати.";
inline constexpr char SecureConnectionFailedNext[]
    = "Попросите администратора проверить сертификат службы печати и настройки шифрования, "
      "затем нажмите «Распечатка» снова.";
// A print service that refuses this computer's pages whoever logs in, such as
// one whose printer is not shared; %1: the printer. It follows JobRefused.
inline constexpr char PrintingNotPermitted[]
    = "Служба печати не разрешает печатать на этом принтере с этого компьютера. Попросите "
      "администратора открыть общий доступ к принтеру %1 или разрешить печать на нём с этого "
      "компьютера, затем нажмите «Распечатка» снова.";

// The printer in the texts below: its description, then its queue's name.
inline constexpr char PrinterWithDescription[] = "«%1» (%2)";
inline constexpr char PrinterByQueue[] = "«%1»";

// The page did not print and will not; %1: the printer. The printer's own
// message follows on a line of its own, then what to do.
inline constexpr char JobAborted[] = "Страница не напечатана: принтер %1 прервал её печать.";
inline constexpr char JobAbortedNext[]
    = "Проверьте принтер или попросите администратора его проверить, затем нажмите "
      "«Распечатка» снова.";
inline constexpr char JobCancelled[]
    = "Страница не напечатана: её печать на принтере %1 отменили. Если страница нужна, нажмите "
      "«Распечатка» снова.";

// The page was taken and then lost, so it will not print; %1: the printer.
// PrintAgain follows.
inline constexpr char JobVanished[]
    = "Страница не напечатана: служба печати потеряла её, не передав принтеру %1.";
// %2: the time waited for the print service, as secondsText() says it.
inline constexpr char ServerLostJob[]
    = "Страница, скорее всего, не напечатана: служба печати перестала отвечать, пока страница "
      "ждала печати на принтере %1, и не отвечает уже %2. Проверьте, вышла ли страница из "
      "принтера, и если нет, нажмите «Распечатка» снова.";

// The page waits and will print later; %1: the printer. What happened, the
// printer's message if any, then what follows.
inline constexpr char QueueStopped[]
    = "Страница ещё не напечатана: печать на принтере %1 приостановлена.";
inline constexpr char QueueStoppedNext[]
    = "Страница напечатается сама, когда печать возобновят; если она нужна сейчас, попросите "
      "об этом администратора.";
// A page paused by someone at the computer or the print service (Windows).
inline constexpr char JobHeld[]
    = "Страница ещё не напечатана: её печать на принтере %1 приостановили.";
inline constexpr char JobHeldNext[]
    = "Страница напечатается, когда её печать возобновят; если она нужна сейчас, попросите об "
      "этом администратора.";
// Held by the print service, each for its reason.
inline constexpr char HeldForLogin[]
    = "Страница ещё не напечатана: принтер %1 ждёт для неё имя пользователя и пароль, а "
      "программа их не запрашивает.";
inline constexpr char HeldForLoginNext[]
    = "Попросите администратора напечатать страницу и разрешить печать с этого компьютера без "
      "пароля.";
inline constexpr char HeldUntilReleased[]
    = "Страница ещё не напечатана: принтер %1 печатает страницы только с разрешения "
      "администратора.";
inline constexpr char HeldUntilReleasedNext[]
    = "Страница напечатается, когда администратор её разрешит; если она нужна сейчас, "
      "попросите его об этом.";
inline constexpr char HeldForResources[]
    = "Страница ещё не напечатана: принтер %1 пока не готов её напечатать.";
inline constexpr char HeldForResourcesNext[]
    = "Служба печати повторит печать сама, и страница напечатается, когда принтер будет готов.";
inline constexpr char WaitsBehindOthers[]
    = "Страница ещё не напечатана: принтер %1 сначала печатает другие страницы.";
inline constexpr char WaitsBehindOthersNext[]
    = "Страница напечатается сама, когда принтер закончит их.";
inline constexpr char PrinterUnreachable[]
    = "Страница ещё не напечатана: принтер %1 недоступен. Возможно, он выключен или не "
      "подключён.";
inline constexpr char PrinterUnreachableNext[]
    = "Проверьте, включён ли принтер и подключён ли он; страница напечатается сама, когда "
      "принтер станет доступен.";
inline constexpr char PrinterTrouble[]
    = "Страница ещё не напечатана: принтер %1 сообщает о неполадке.";
inline constexpr char PrinterTroubleNext[]
    = "Страница напечатается сама, когда неполадку устранят; если вы не знаете, как это "
      "сделать, попросите администратора.";
// %1: the class. Each member's message follows on a line of its own.
inline constexpr char ClassStopped[]
    = "Страница ещё не напечатана: печать на всех принтерах группы %1 приостановлена.";
inline constexpr char ClassStoppedNext[]
    = "Страница напечатается сама, когда печать возобновят хотя бы на одном из них; если она "
      "нужна сейчас, попросите об этом администратора.";

// Windows' spooler. It removes a page from the printer's list as soon as it
// has printed, or as soon as someone deletes it, and a look at the list may
// miss either moment: a page seen only waiting and then gone may have
// printed or not. %1: the printer.
inline constexpr char JobLeftQueue[]
    = "Неизвестно, напечатана ли страница: служба печати убрала её из списка печати принтера "
      "%1, но не сообщила, что она напечатана. Проверьте, вышла ли страница из принтера, и если "
      "нет, нажмите «Распечатка» снова.";

// A text from outside the program, each on a line of its own: the printer's
// own message, and the reason the print service or the system gives. %1 is
// the text as outsideText() shows it, without its closing full stop.
inline constexpr char PrinterSays[] = "Сообщение принтера: «%1».";
inline constexpr char Reason[] = "Причина: «%1».";

// Every Russian text above, by name, for whoever checks them all.
struct NamedText
{
    const char *name;
    const char *text;
};
#define PROFTEST_TEXT(name) NamedText(#name, name)
inline constexpr std::array Texts = {
    PROFTEST_TEXT(PrintingInProgressHelp),
    PROFTEST_TEXT(NoDefaultPrinterHelp),
    PROFTEST_TEXT(NamedPrinterNotValidHelp),
    PROFTEST_TEXT(PrinterNotValidHelp),
    PROFTEST_TEXT(PrintAgain),
    PROFTEST_TEXT(JobRefused),
    PROFTEST_TEXT(JobRefusedNext),
    PROFTEST_TEXT(NotRendered),
    PROFTEST_TEXT(ServiceFailed),
    PROFTEST_TEXT(ServiceFailedNext),
    PROFTEST_TEXT(ServiceRefused),
    PROFTEST_TEXT(ServiceUnreachable),
    PROFTEST_TEXT(ServiceUnreachableNext),
    PROFTEST_TEXT(ServiceSilent),
    PROFTEST_TEXT(ServerNameSilent),
    PROFTEST_TEXT(ServerNameUnknown),
    PROFTEST_TEXT(LoginRequired),
    PROFTEST_TEXT(SecureConnectionFailed),
    PROFTEST_TEXT(SecureConnectionFailedNext),
    PROFTEST_TEXT(PrintingNotPermitted),
    PROFTEST_TEXT(JobAborted),
    PROFTEST_TEXT(JobAbortedNext),
    PROFTEST_TEXT(JobCancelled),
    PROFTEST_TEXT(JobVanished),
    PROFTEST_TEXT(ServerLostJob),
    PROFTEST_TEXT(QueueStopped),
    PROFTEST_TEXT(QueueStoppedNext),
    PROFTEST_TEXT(JobHeld),
    PROFTEST_TEXT(JobHeldNext),
    PROFTEST_TEXT(HeldForLogin),
    PROFTEST_TEXT(HeldForLoginNext),
    PROFTEST_TEXT(HeldUntilReleased),
    PROFTEST_TEXT(HeldUntilReleasedNext),
    PROFTEST_TEXT(HeldForResources),
    PROFTEST_TEXT(HeldForResourcesNext),
    PROFTEST_TEXT(WaitsBehindOthers),
    PROFTEST_TEXT(WaitsBehindOthersNext),
    PROFTEST_TEXT(PrinterUnreachable),
    PROFTEST_TEXT(PrinterUnreachableNext),
    PROFTEST_TEXT(PrinterTrouble),
    PROFTEST_TEXT(PrinterTroubleNext),
    PROFTEST_TEXT(ClassStopped),
    PROFTEST_TEXT(ClassStoppedNext),
    PROFTEST_TEXT(JobLeftQueue),
    PROFTEST_TEXT(PrinterSays),
    PROFTEST_TEXT(Reason),
};
#undef PROFTEST_TEXT

// The old English texts with their Russian lines beneath.
QString printingInProgressMessage();
QString noDefaultPrinterMessage();
// printer: the queue asked for, as outsideText() shows it; none where unknown.
QString printerNotValidMessage(const QString &printer = {});

// A message of lines: what happened, the outside texts that say something
// new (each already under its label), and what to do, each line once.
QString withLines(const QString &happened, const QStringList &details, const QString &next = {});
// An outside text under its label (PrinterSays, Reason), its closing full
// stop left to the label's; none for none.
QString labelled(const char *label, const QString &text);
} // namespace PrintMessages
