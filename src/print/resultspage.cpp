#include "resultspage.h"

#include "barseries.h"
#include "categories.h"
#include "categorypoints.h"
#include "chartpainter.h"
#include "layoutfonts.h"
#include "windowtexts.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

constexpr double MillimetresPerInch = 25.4;
constexpr double UnitsPerInch = 96;
constexpr double PageMarginMm = 15;

constexpr double millimetres(double mm)
{
    return mm / MillimetresPerInch * UnitsPerInch;
}

// Nominal sizes in units of 1/96 inch, as on the screen.
constexpr int ChartHeight = 393; // as in the results window
constexpr double SectionGap = 20;
constexpr double NameLineGap = 12; // between the name line and the chart
constexpr double RowSpacing = 3;
constexpr double ColumnGap = 10;
constexpr double DateGap = 8;
constexpr int TextPixelSize = 14;
// Room above the name line's rules for handwriting of a pupil's size.
constexpr double WritingRoom = millimetres(7);
// The rules lie this far below the labels' baseline, as underscores do.
constexpr double RuleDrop = 2;
constexpr double LabelGap = 6; // between a label and its rule
constexpr double FieldGap = 18; // between the name's rule and the class's label
// Room for a class such as "10 «Б»" in a child's hand, on paper: kept
// when the page is shrunk.
constexpr double ClassRuleMm = 24;
constexpr double HeaderRuleGap = 2;
// Halvings of the range in which the largest scale that fits is sought:
// enough for a tenth of a percent.
constexpr int ScaleSearchSteps = 10;
// Lines are measured this much narrower than they are drawn, so that a
// device with slightly wider glyphs never wraps a line more often than the
// layout expects.
constexpr double WrapSlack = 4;
// Taller than any paragraph, so that only the width limits the text.
constexpr double UnboundedHeight = 1e6;
constexpr QRgb TextColor = 0x000000;
constexpr QRgb RuleColor = 0x808080;
constexpr double RuleWidth = 0.75;
// The rules written on are black and firm, so that a copy keeps them,
// whatever the page is shrunk to.
constexpr QRgb FieldRuleColor = 0x000000;
constexpr double FieldRuleWidthMm = 0.35;

const QString DateFormat = u"d MMMM yyyy 'г.'"_s;

constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
// Single lines in cells measured to fit them: a printer whose glyphs come
// out a hair wider must not cut off a full stop or a colon.
constexpr int LabelFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;
constexpr int NumberFlags = Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip;

// The widest place a ranking of twenty can have, and the widest score.
const QString WidestPlace = u"00–00."_s;
const QString WidestScore = u"-00"_s;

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

double textWidth(const QFont &font, const QString &text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

// A label at left whose baseline is at baseline, and its rule from after the
// label to right.
ResultsPageLayout::Field layField(const QString &label, double left, double right, double baseline)
{
    const QFont font = resultsPageFont();
    const QFontMetricsF metrics(font);
    ResultsPageLayout::Field field;
    field.label
        = QRectF(left, baseline - metrics.ascent(), textWidth(font, label), metrics.height());
    const double ruleY = baseline + RuleDrop;
    field.rule = QLineF(field.label.right() + LabelGap, ruleY, right, ruleY);
    return field;
}

// Lays the parts out one under another in a column of the given width, at
// the layout's scale, and returns where the column ends.
double layColumn(ResultsPageLayout &layout, double width, const CategoryScores &scores)
{
    const QFont font = resultsPageFont();
    const QFont boldFont = resultsPageFont(true);

    // The class at the right end; the name has all the rest of the line.
    const double baseline = WritingRoom;
    const double classLeft = width - millimetres(ClassRuleMm) / layout.scale - LabelGap
        - textWidth(font, ResultsPageTexts::ClassLabel);
    layout.schoolClass = layField(ResultsPageTexts::ClassLabel, classLeft, width, baseline);
    layout.name = layField(ResultsPageTexts::NameLabel, 0, classLeft - FieldGap, baseline);
    double y = qMax(layout.name.label.bottom(), layout.name.rule.y1()) + NameLineGap;

    layout.chart = QRect(0, int(y), int(width), ChartHeight);
    y = layout.chart.top() + ChartHeight + SectionGap;

    // Columns wide enough for the widest place and score in bold, and for
    // their headers.
    const double placeWidth
        = qMax(textWidth(boldFont, WidestPlace), textWidth(font, ResultsPageTexts::PlaceHeader));
    const double scoreWidth
        = qMax(textWidth(boldFont, WidestScore), textWidth(font, ResultsPageTexts::ScoreHeader));
    const double scoreLeft = placeWidth + ColumnGap;
    const double lineLeft = scoreLeft + scoreWidth + ColumnGap;
    const double headerHeight = QFontMetricsF(font).height();
    layout.placeHeader = QRectF(0, y, placeWidth, headerHeight);
    layout.scoreHeader = QRectF(scoreLeft, y, scoreWidth, headerHeight);
    layout.lineHeader = QRectF(lineLeft, y, width - lineLeft, headerHeight);
    y += headerHeight + HeaderRuleGap;
    layout.headerRule = QLineF(0, y, width, y);
    y += HeaderRuleGap + RowSpacing;

    layout.rows.clear();
    const QList<int> ranking = rankedCategories(scores);
    const QList<SharedPlace> places = sharedPlaces(scores);
    // The rows that share one of the three best scores are bold: a counsellor
    // must not read a preference into the order of equal scores.
    const int boldRows = bestPlaceCount(scores);
    for (qsizetype i = 0; i < ranking.size(); ++i) {
        ResultsPageLayout::Row row;
        row.category = ranking[i];
        row.score = scores.score(row.category);
        row.bold = i < boldRows;
        row.place = places[i];
        const double height = textHeight(row.bold ? boldFont : font, width - lineLeft,
                                         categoryByNumber(row.category).line.toString());
        row.placeCell = QRectF(0, y, placeWidth, height);
        row.scoreCell = QRectF(scoreLeft, y, scoreWidth, height);
        row.lineCell = QRectF(lineLeft, y, width - lineLeft, height);
        layout.rows.append(row);
        y += height + RowSpacing;
    }

    y += SectionGap - RowSpacing;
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

QString placeText(const SharedPlace &place)
{
    return place.text() + u'.';
}

QString completionText(const QDateTime &completedAt)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    return russian.toString(completedAt.date(), DateFormat) + u", "_s
        + russian.toString(completedAt.time(), QLocale::ShortFormat);
}

QRectF ResultsPageLayout::onPage(const QRectF &rect) const
{
    return QRectF(content.topLeft() + rect.topLeft() * scale, rect.size() * scale);
}

QLineF ResultsPageLayout::onPage(const QLineF &line) const
{
    return QLineF(content.topLeft() + line.p1() * scale, content.topLeft() + line.p2() * scale);
}

double ResultsPageLayout::millimetresOnPage(const QLineF &line) const
{
    return line.length() * scale / UnitsPerInch * MillimetresPerInch;
}

ResultsPageLayout layoutResultsPage(const QRectF &page, const CategoryScores &scores)
{
    const double margin = millimetres(PageMarginMm);
    ResultsPageLayout layout;
    layout.content = page.adjusted(margin, margin, -margin, -margin);

    const double height = layColumn(layout, layout.content.width(), scores);
    if (height > layout.content.height()) {
        // Shrinking widens the column, which can only shorten it: at this
        // scale the page fits. Lines that no longer wrap may leave room for
        // a larger one, found between it and full size.
        double fits = layout.content.height() / height;
        double tooLarge = 1;
        for (int step = 0; step < ScaleSearchSteps; ++step) {
            layout.scale = (fits + tooLarge) / 2;
            const double tried = layColumn(layout, layout.content.width() / layout.scale, scores);
            (tried * layout.scale <= layout.content.height() ? fits : tooLarge) = layout.scale;
        }
        layout.scale = fits;
        layColumn(layout, layout.content.width() / layout.scale, scores);
    }
    return layout;
}

void drawResultsPage(QPainter &painter, const QRectF &page, const CategoryScores &scores,
                     const QDateTime &completedAt)
{
    const ResultsPageLayout layout = layoutResultsPage(page, scores);

    painter.save();
    painter.translate(layout.content.topLeft());
    painter.scale(layout.scale, layout.scale);

    const QFont font = resultsPageFont();
    painter.setPen(QColor::fromRgb(TextColor));
    drawText(painter, layout.name.label, LabelFlags, font, ResultsPageTexts::NameLabel);
    drawText(painter, layout.schoolClass.label, LabelFlags, font, ResultsPageTexts::ClassLabel);
    painter.setPen(QPen(QColor::fromRgb(FieldRuleColor),
                        millimetres(FieldRuleWidthMm) / layout.scale, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(layout.name.rule);
    painter.drawLine(layout.schoolClass.rule);

    // Never zoomed: the page shows every bar, whatever the window shows.
    drawChart(painter, layout.chart, categoryPoints(scores));

    painter.setPen(QColor::fromRgb(TextColor));
    drawText(painter, layout.placeHeader, NumberFlags, font, ResultsPageTexts::PlaceHeader);
    drawText(painter, layout.scoreHeader, NumberFlags, font, ResultsPageTexts::ScoreHeader);
    drawText(painter, layout.lineHeader, LabelFlags, font, ResultsPageTexts::LineHeader);
    for (const ResultsPageLayout::Row &row : layout.rows) {
        const QFont rowFont = resultsPageFont(row.bold);
        drawText(painter, row.placeCell, NumberFlags, rowFont, placeText(row.place));
        drawText(painter, row.scoreCell, NumberFlags, rowFont, QString::number(row.score));
        drawText(painter, row.lineCell, TextFlags, rowFont,
                 categoryByNumber(row.category).line.toString());
    }

    const double ruleY = layout.congratulation.top() - SectionGap / 2;
    painter.setPen(QPen(QColor::fromRgb(RuleColor), RuleWidth));
    painter.drawLine(layout.headerRule);
    painter.drawLine(QPointF(0, ruleY), QPointF(layout.congratulation.width(), ruleY));

    painter.setPen(QColor::fromRgb(TextColor));
    drawText(painter, layout.congratulation, TextFlags, font, congratulation());
    drawText(painter, layout.date, LabelFlags, font, completionText(completedAt));

    painter.restore();
}
