#pragma once

#include <QString>
#include <QStringView>

inline constexpr QStringView QuestionnaireCaption
    = u"Психологический тест - Тэмвар&Дорфеш  ГЭР \"Солмарта\". 19/04/01";

QString resultsCaption();

// The congratulation in the results window, with the contacts.
QString congratulationText();
