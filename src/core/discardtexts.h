#pragma once

#include <QStringView>

// What the windows ask before work that cannot be had back goes: the
// question first, then the buttons, each a verb. The button that keeps the
// work says what it keeps, with the same words in both windows.
namespace DiscardTexts {
inline constexpr QStringView LeaveTest = u"Выйти из теста? Ваши ответы пропадут.";
inline constexpr QStringView RestartTest = u"Начать тест заново? Ваши ответы пропадут.";
inline constexpr QStringView LeaveUnprinted
    = u"Выйти из программы? Результаты не напечатаны и пропадут.";
inline constexpr QStringView CloseUnprinted = u"Закрыть результаты? Они не напечатаны и пропадут.";

inline constexpr QStringView Leave = u"Выйти";
inline constexpr QStringView Restart = u"Начать заново";
inline constexpr QStringView Close = u"Закрыть";
inline constexpr QStringView KeepAnswers = u"Продолжить тест";
inline constexpr QStringView KeepResults = u"Оставить результаты";
} // namespace DiscardTexts
