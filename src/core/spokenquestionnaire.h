#pragma once

#include <QString>
#include <QStringView>

// What a screen reader says of the questionnaire beyond what its window
// shows: how to begin, where a statement stands, what the scale means, and
// what has just happened.

// The instructions as one paragraph, then which keys begin the test.
QString spokenStart();

// "Утверждение 37 из 100".
QString statementPlace(int item);

// Both ends of the scale, said once a pass.
inline constexpr QStringView ScaleMeaning = u"Оценка: 0 — совсем не хочу, 10 — очень хочу";

// How the track bar is described for item (1..100) in a pass; 0 before the
// first: its place, and the scale at the first statement only.
QString ratingDescription(int item);

inline constexpr QStringView NewTestBegun
    = u"Начат новый тест. Нажмите Пробел, чтобы перейти к первому утверждению.";
inline constexpr QStringView TestOver
    = u"Тест окончен. Нажмите Пробел, чтобы начать тест заново, или Tab, чтобы перейти к "
      u"кнопке «Выход».";

// The page has gone to printer, named as the print messages name it
// ("«Results»"); empty where it is not known.
QString pagePrinted(const QString &printer);
