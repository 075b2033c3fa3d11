// Checks a printed results page, rasterised at PrintedPage::RasterDpi (as
// pdftoppm -r 50 gives it), against the program's own page layout and chart
// geometry, for the Windows program's checks under Wine:
//   check-page PAGE.png PAPER COMPLETED...
// PAPER is A4, Letter or A5; the page is that of the keyboard pass of
// scripts/pass-by-keys.sh (statement n rated (7 n) mod 11). COMPLETED, in
// ISO 8601 (2026-12-25T14:05), is when that pass may have been completed,
// one time or more: the date line must be as long as one of them prints. (At
// this resolution the digits of a time cannot be told apart; that the time
// is there, and how long the line is, can.) Each fault found goes to
// stderr, and the exit code is 1 if there is any.
#include "categories.h"
#include "categorypoints.h"
#include "categoryscores.h"
#include "chartgeometry.h"
#include "pixels.h"
#include "printedpage.h"
#include "proftestapplication.h"
#include "questionnaire.h"
#include "questionnaireconstants.h"
#include "resultspage.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>

#include <cstdio>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;
using namespace PrintedPage;

namespace {

constexpr double MillimetresPerInch = 25.4;
constexpr double UnitsPerInch = 96;

// The shortest rules a pupil can write a name and a class on, by paper.
struct Paper
{
    QPageSize::PageSizeId id;
    double nameRuleMm = 0;
    double classRuleMm = 0;
};

// A column counts as part of a rule where its pixels across the rule's band
// add up to this much of a black pixel: a rule a third of a millimetre wide
// covers two thirds of a pixel, the grey rules of the page much less.
constexpr double RuleCoverage = 0.4;
constexpr int RuleBand = 3; // pixels above and below the rule's line

using Columns = std::pair<int, int>; // first and last, in pixels

CategoryScores keyboardPassScores()
{
    Questionnaire questionnaire;
    questionnaire.Next(0); // the instructions
    for (int item = 1; item <= QuestionCount; ++item)
        questionnaire.Next(item * 7 % 11);
    return CategoryScores::fromAnswers(questionnaire.Answers());
}

double darkness(QRgb pixel)
{
    return (255 - qGray(pixel)) / 255.0;
}

// The longest run of columns between left and right that is dark enough
// about row y to be a rule.
std::optional<Columns> longestRule(const QImage &image, int y, int left, int right)
{
    left = qMax(left, 0);
    right = qMin(right, image.width() - 1);
    const int top = qMax(y - RuleBand, 0);
    const int bottom = qMin(y + RuleBand, image.height() - 1);
    std::optional<Columns> longest;
    std::optional<int> start;
    for (int x = left; x <= right + 1; ++x) {
        double coverage = 0;
        for (int row = top; x <= right && row <= bottom; ++row)
            coverage += darkness(image.pixel(x, row));
        if (coverage >= RuleCoverage) {
            if (!start)
                start = x;
            continue;
        }
        if (start && (!longest || x - 1 - *start > longest->second - longest->first))
            longest = Columns{*start, x - 1};
        start.reset();
    }
    return longest;
}

// The first and last columns of area that are not bare paper, or nothing
// where it is blank: at this resolution a full stop is a grey pixel.
std::optional<Columns> inkColumns(const QImage &image, const QRect &area)
{
    std::optional<Columns> columns;
    const QRect inside = area & image.rect();
    for (int x = inside.left(); x <= inside.right(); ++x) {
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            if (!isPaper(image.pixel(x, y))) {
                columns = Columns{columns ? columns->first : x, x};
                break;
            }
        }
    }
    return columns;
}

double toPixelLength(double units)
{
    return units * RasterDpi / UnitsPerInch;
}

class PageCheck
{
public:
    PageCheck(const QImage &image, const Paper &paper, const CategoryScores &scores)
        : m_image(image)
        , m_paper(paper)
        , m_layout(layoutResultsPage(sheetInUnits(paper.id), scores))
    {
    }

    QStringList faults() const { return m_faults; }

    void checkSheet(const CategoryScores &scores)
    {
        const QRect content
            = toPixels(m_layout.content).adjusted(-EdgeSlack, -EdgeSlack, EdgeSlack, EdgeSlack);
        if (const int marks = markedOutside(m_image, content))
            m_faults.append(u"%1 pixels marked outside the margins"_s.arg(marks));

        const ChartGeometry geometry
            = computeChartGeometry(m_layout.chart.size(), categoryPoints(scores));
        for (int k = 1; k <= int(geometry.bars.size()); ++k) {
            const QRectF front
                = QRectF(geometry.bars[k - 1].front).translated(m_layout.chart.topLeft());
            // A score of 0 has a bar of no height, nothing but its outline.
            if (toPixels(m_layout.onPage(front)).height() <= 2 * EdgeSlack)
                continue;
            const QRgb pixel = m_image.pixel(
                toPixel(m_layout.onPage(QRectF(front.center(), QSizeF())).topLeft()));
            const QRgb color = categoryByNumber(k).color;
            if (!isNear(pixel, color))
                m_faults.append(u"bar %1 is %2 where it belongs, not %3"_s.arg(k).arg(
                    QColor(pixel).name(), QColor(color).name()));
        }
    }

    void checkNameLine()
    {
        needsInk(m_layout.name.label, u"name's label"_s);
        needsInk(m_layout.schoolClass.label, u"class's label"_s);
        checkRule(m_layout.name.rule, m_paper.nameRuleMm, u"name"_s);
        checkRule(m_layout.schoolClass.rule, m_paper.classRuleMm, u"class"_s);
    }

    void checkRanking()
    {
        const QFont font = resultsPageFont();
        checkText(m_layout.placeHeader, font, {ResultsPageTexts::PlaceHeader}, u"place header"_s);
        checkText(m_layout.scoreHeader, font, {ResultsPageTexts::ScoreHeader}, u"score header"_s);
        checkText(m_layout.lineHeader, font, {ResultsPageTexts::LineHeader}, u"line header"_s);
        for (const ResultsPageLayout::Row &row : m_layout.rows) {
            const QFont rowFont = resultsPageFont(row.bold);
            // A place shared by a tie ("1–2.") is twice as long as one held
            // alone ("3."): a ranking that numbers ties one by one shows.
            checkText(row.placeCell, rowFont, {placeText(row.place)},
                      u"place of category %1"_s.arg(row.category));
            checkText(row.scoreCell, rowFont, {QString::number(row.score)},
                      u"score of category %1"_s.arg(row.category));
            needsInk(row.lineCell, u"line of category %1"_s.arg(row.category));
        }
    }

    void checkEnd(const QList<QDateTime> &completed)
    {
        needsInk(m_layout.congratulation, u"congratulation"_s);
        QStringList dates;
        for (const QDateTime &time : completed)
            dates.append(completionText(time));
        checkText(m_layout.date, resultsPageFont(), dates, u"date and time"_s);

        const QRect date = toPixels(m_layout.onPage(m_layout.date));
        const QRect belowDate(0, date.bottom() + EdgeSlack, m_image.width(), m_image.height());
        if (const int ink = inkPixels(m_image, belowDate))
            m_faults.append(u"%1 pixels of ink below the date"_s.arg(ink));
    }

private:
    void needsInk(const QRectF &units, const QString &what)
    {
        if (inkPixels(m_image, toPixels(m_layout.onPage(units))) == 0)
            m_faults.append(u"nothing printed where the %1 belongs"_s.arg(what));
    }

    // A black rule where the layout has it, at least minimumMm long.
    void checkRule(const QLineF &rule, double minimumMm, const QString &what)
    {
        const QLineF onPage = m_layout.onPage(rule);
        const QPoint from = toPixel(onPage.p1());
        const QPoint to = toPixel(onPage.p2());
        const std::optional<Columns> found
            = longestRule(m_image, from.y(), from.x() - EdgeSlack, to.x() + EdgeSlack);
        if (!found) {
            m_faults.append(u"no %1 rule where it belongs"_s.arg(what));
            return;
        }
        if (qAbs(found->first - from.x()) > EdgeSlack || qAbs(found->second - to.x()) > EdgeSlack)
            m_faults.append(u"the %1 rule runs from pixel %2 to %3, not from %4 to %5"_s.arg(what)
                                .arg(found->first)
                                .arg(found->second)
                                .arg(from.x())
                                .arg(to.x()));
        const double mm = (found->second - found->first + 1) * MillimetresPerInch / RasterDpi;
        if (mm < minimumMm)
            m_faults.append(u"the %1 rule is %2 mm long, shorter than %3 mm"_s.arg(what)
                                .arg(mm, 0, 'f', 1)
                                .arg(minimumMm));
    }

    // The ink in the cell is as long as one of the texts prints at the
    // layout's scale, within the blur of rasterising.
    void checkText(const QRectF &cell, const QFont &font, const QStringList &texts,
                   const QString &what)
    {
        const QRect pixels = toPixels(m_layout.onPage(cell));
        const std::optional<Columns> ink
            = inkColumns(m_image, pixels.adjusted(-EdgeSlack, 0, EdgeSlack, 0));
        if (!ink) {
            m_faults.append(u"nothing printed where the %1 belongs"_s.arg(what));
            return;
        }
        const int printed = ink->second - ink->first + 1;
        QStringList expected;
        for (const QString &text : texts) {
            const double length = toPixelLength(QFontMetricsF(font).tightBoundingRect(text).width()
                                                * m_layout.scale);
            if (qAbs(printed - length) <= EdgeSlack)
                return;
            expected.append(u"%1 for \"%2\""_s.arg(qRound(length)).arg(text));
        }
        m_faults.append(u"the %1 is %2 pixels long, not %3"_s.arg(what).arg(printed).arg(
            expected.join(u" or "_s)));
    }

    const QImage &m_image;
    Paper m_paper;
    ResultsPageLayout m_layout;
    QStringList m_faults;
};

QStringList faultsOf(const QImage &image, const Paper &paper, const CategoryScores &scores,
                     const QList<QDateTime> &completed)
{
    const QSize expected = toPixels(sheetInUnits(paper.id)).size();
    if (qAbs(image.width() - expected.width()) > EdgeSlack
        || qAbs(image.height() - expected.height()) > EdgeSlack) {
        return {u"the page is %1 x %2 pixels, not %3 x %4"_s.arg(image.width())
                    .arg(image.height())
                    .arg(expected.width())
                    .arg(expected.height())};
    }
    PageCheck check(image, paper, scores);
    check.checkSheet(scores);
    check.checkNameLine();
    check.checkRanking();
    check.checkEnd(completed);
    return check.faults();
}

} // namespace

int main(int argc, char **argv)
{
    // The layout measures text in the faces the program sets up.
    ProftestApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // The rules a hand needs: the shorter ones on the smaller sheet.
    const QHash<QString, Paper> papers{{u"A4"_s, {QPageSize::A4, 80, 20}},
                                       {u"Letter"_s, {QPageSize::Letter, 80, 20}},
                                       {u"A5"_s, {QPageSize::A5, 60, 15}}};
    QList<QDateTime> completed;
    for (const QString &argument : arguments.mid(3))
        completed.append(QDateTime::fromString(argument, Qt::ISODate));
    if (arguments.size() < 4 || !papers.contains(arguments.at(2))
        || completed.contains(QDateTime())) {
        std::fprintf(stderr,
                     "usage: check-page PAGE.png A4|Letter|A5 COMPLETED...\n"
                     "  COMPLETED: when the pass was completed, e.g. 2026-12-25T14:05\n");
        return 2;
    }
    const QImage image = QImage(arguments.at(1)).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "check-page: cannot read %s\n", qPrintable(arguments.at(1)));
        return 2;
    }
    const QStringList faults
        = faultsOf(image, papers.value(arguments.at(2)), keyboardPassScores(), completed);
    for (const QString &fault : faults)
        std::fprintf(stderr, "check-page: %s\n", qPrintable(fault));
    return faults.isEmpty() ? 0 : 1;
}
