#pragma once

#include "categoryscores.h"

#include <QList>
#include <QRect>
#include <QRectF>

class QDate;
class QFont;
class QPainter;

// Where the printed page puts its parts, in layout units: 1/96 inch, origin
// at the top left corner inside the margins. On a sheet too small for the
// nominal sizes everything is shrunk by scale, which onPage() applies.
struct ResultsPageLayout
{
    struct Row
    {
        int category = 0;
        int score = 0;
        bool bold = false; // one of the three best scores
        QRectF scoreCell;
        QRectF lineCell;
    };

    QRectF content; // the sheet inside its margins, in page units
    double scale = 1;
    QRect chart;
    QList<Row> rows;
    QRectF congratulation;
    QRectF date;

    // The lowest point any part reaches, in layout units.
    double bottom() const { return date.bottom(); }
    QRectF onPage(const QRectF &rect) const;
};

// The face of the page's text, in the ranking's bold or not.
QFont resultsPageFont(bool bold = false);

ResultsPageLayout layoutResultsPage(const QRectF &page, const CategoryScores &scores);

// One printed page: the chart of the scores (its title is the page's heading),
// the categories ranked by score, the congratulation and the date. page is
// the whole sheet in units of 1/96 inch.
void drawResultsPage(QPainter &painter, const QRectF &page, const CategoryScores &scores,
                     const QDate &date);
