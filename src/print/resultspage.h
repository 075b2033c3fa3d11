#pragma once

#include "categoryscores.h"
#include "sharedplace.h"

#include <QLineF>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>

class QDateTime;
class QFont;
class QPainter;

// Where the printed page puts its parts, in layout units: 1/96 inch, origin
// at the top left corner inside the margins. On a sheet too small for the
// nominal sizes everything is shrunk by scale, which onPage() applies.
struct ResultsPageLayout
{
    // A label and, beside it, a rule to write on by hand; the label stands
    // on the rule's line.
    struct Field
    {
        QRectF label;
        QLineF rule;
    };

    struct Row
    {
        int category = 0;
        int score = 0;
        bool bold = false; // one of the three best scores
        SharedPlace place;
        QRectF placeCell;
        QRectF scoreCell;
        QRectF lineCell;
    };

    QRectF content; // the sheet inside its margins, in page units
    double scale = 1;
    Field name;
    Field schoolClass;
    QRect chart;
    // The ranking's header over its columns, and the rule under it.
    QRectF placeHeader;
    QRectF scoreHeader;
    QRectF lineHeader;
    QLineF headerRule;
    QList<Row> rows;
    QRectF congratulation;
    QRectF date;

    // The lowest point any part reaches, in layout units.
    double bottom() const { return date.bottom(); }
    QRectF onPage(const QRectF &rect) const;
    QLineF onPage(const QLineF &line) const;
    // The length of a line of the layout on paper.
    double millimetresOnPage(const QLineF &line) const;
};

// The page's own texts.
namespace ResultsPageTexts {
inline const QString NameLabel = QStringLiteral("Фамилия, имя:");
inline const QString ClassLabel = QStringLiteral("Класс:");
inline const QString PlaceHeader = QStringLiteral("Место");
inline const QString ScoreHeader = QStringLiteral("Баллы");
inline const QString LineHeader = QStringLiteral("Направление");
} // namespace ResultsPageTexts

// The face of the page's text, in the ranking's bold or not.
QFont resultsPageFont(bool bold = false);

// A place in the ranking as the page prints it: "1–2.", "3.".
QString placeText(const SharedPlace &place);
// The date and time of the pass as the page prints them: "25 декабря 2026 г.,
// 14:05".
QString completionText(const QDateTime &completedAt);

ResultsPageLayout layoutResultsPage(const QRectF &page, const CategoryScores &scores);

// One printed page: a line for the pupil's name and class, the chart of the
// scores (its title is the page's heading), the categories ranked by score
// with their places, the congratulation, and the date and time at which the
// pass was completed. page is the whole sheet in units of 1/96 inch.
void drawResultsPage(QPainter &painter, const QRectF &page, const CategoryScores &scores,
                     const QDateTime &completedAt);
