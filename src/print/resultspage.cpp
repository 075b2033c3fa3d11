#include "resultspage.h"

#include "barseries.h"
#include "categories.h"
#include "categorypoints.h"
#include "chartpainter.h"
#include "layoutfonts.h"
#include "windowtexts.h"

#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

constexpr double MillimetresPerInch = 25.4;
constexpr double UnitsPerInch = 96;
constexpr double PageMarginMm = 15;

// Nominal sizes in units of 1/96 inch, as on the screen.
constexpr int ChartHeight = 420;
constexpr double SectionGap = 20;
constexpr double RowSpacing = 4;
constexpr double ScoreColumnWidth = 30;
constexpr double ScoreGap = 12;
constexpr double DateGap = 10;
constexpr int TextPixelSize = 14;
// Lines are measured this much narrower than they are drawn, so that a
// device with slightly wider glyphs never wraps a line more often than the
// layout expects.
constexpr double WrapSlack = 4;
// Taller than any paragraph, so that only the width limits the text.
constexpr double UnboundedHeight = 1e6;
constexpr QRgb TextColor = 0x000000;
constexpr QRgb RuleColor = 0x808080;
constexpr double RuleWidth = 0.75;

const QString DateFormat = u"d MMMM yyyy 'г.'"_s;

constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

QString congratulation()
{
    // The window's text breaks where its box is narrow; on paper it is one paragraph.
    return congratulationText().simplified();
}

double textHeight(const QFont &font, double width, const QString &text)
{
    const QFontMetricsF metrics(font);
    return metrics.boundingRect(QRectF(0, 0, width - WrapSlack, UnboundedHeight), TextFlags, text)
        .height();
}

// Lays the parts out one under another in a column of the given width and
// returns where the column ends.
double layColumn(ResultsPageLayout &layout, double width, const CategoryScores &scores)
{
    layout.chart = QRect(0, 0, int(width), ChartHeight);
    double y = ChartHeight + SectionGap;

    layout.rows.clear();
    const QList<int> ranking = rankedCategories(scores);
    const double lineLeft = ScoreColumnWidth + ScoreGap;
    // The rows that share one of the three best scores are bold: a counsellor
    // must not read a preference into the order of equal scores.
    const int boldRows = bestPlaceCount(scores);
    for (qsizetype i = 0; i < ranking.size(); ++i) {
        ResultsPageLayout::Row row;
        row.category = ranking[i];
        row.score = scores.score(row.category);
        row.bold = i < boldRows;
        const QFont font = resultsPageFont(row.bold);
        const double height
            = textHeight(font, width - lineLeft, categoryByNumber(row.category).line.toString());
        row.scoreCell = QRectF(0, y, ScoreColumnWidth, height);
        row.lineCell = QRectF(lineLeft, y, width - lineLeft, height);
        layout.rows.append(row);
        y += height + RowSpacing;
    }

    y += SectionGap - RowSpacing;
    const QFont font = resultsPageFont();
    layout.congratulation = QRectF(0, y, width, textHeight(font, width, congratulation()));
    y = layout.congratulation.bottom() + DateGap;
    layout.date = QRectF(0, y, width, QFontMetricsF(font).height());
    return layout.date.bottom();
}

void drawText(QPainter &painter, const QRectF &cell, int flags, const QFont &font,
              const QString &text)
{
    painter.setFont(font);
    painter.drawText(cell, flags, text);
}

} // namespace

QFont resultsPageFont(bool bold)
{
    QFont font = pixelFont(ArialFamily, TextPixelSize, bold);
    // Unhinted metrics are the same on paper and on screen, so the layout
    // measured here is the one the printer gets.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QRectF ResultsPageLayout::onPage(const QRectF &rect) const
{
    return QRectF(content.topLeft() + rect.topLeft() * scale, rect.size() * scale);
}

ResultsPageLayout layoutResultsPage(const QRectF &page, const CategoryScores &scores)
{
    const double margin = PageMarginMm / MillimetresPerInch * UnitsPerInch;
    ResultsPageLayout layout;
    layout.content = page.adjusted(margin, margin, -margin, -margin);

    const double height = layColumn(layout, layout.content.width(), scores);
    if (height > layout.content.height()) {
        // Shrinking widens the column, which can only shorten it: one more
        // pass at the reduced scale fits.
        layout.scale = layout.content.height() / height;
        layColumn(layout, layout.content.width() / layout.scale, scores);
    }
    return layout;
}

void drawResultsPage(QPainter &painter, const QRectF &page, const CategoryScores &scores,
                     const QDate &date)
{
    const ResultsPageLayout layout = layoutResultsPage(page, scores);

    painter.save();
    painter.translate(layout.content.topLeft());
    painter.scale(layout.scale, layout.scale);

    // Never zoomed: the page shows every bar, whatever the window shows.
    drawChart(painter, layout.chart, categoryPoints(scores));

    painter.setPen(QColor::fromRgb(TextColor));
    for (const ResultsPageLayout::Row &row : layout.rows) {
        const QFont font = resultsPageFont(row.bold);
        drawText(painter, row.scoreCell, Qt::AlignRight | Qt::AlignTop, font,
                 QString::number(row.score));
        drawText(painter, row.lineCell, TextFlags, font,
                 categoryByNumber(row.category).line.toString());
    }

    const double ruleY = layout.congratulation.top() - SectionGap / 2;
    painter.setPen(QPen(QColor::fromRgb(RuleColor), RuleWidth));
    painter.drawLine(QPointF(0, ruleY), QPointF(layout.congratulation.width(), ruleY));

    painter.setPen(QColor::fromRgb(TextColor));
    drawText(painter, layout.congratulation, TextFlags, resultsPageFont(), congratulation());
    drawText(painter, layout.date, Qt::AlignLeft | Qt::AlignTop, resultsPageFont(),
             QLocale(QLocale::Russian, QLocale::Russia).toString(date, DateFormat));

    painter.restore();
}
