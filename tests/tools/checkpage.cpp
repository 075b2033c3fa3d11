// Checks a printed results page, rasterised at PrintedPage::RasterDpi (as
// pdftoppm -r 50 gives it), against the program's own page layout and chart
// geometry, for the Windows program's checks under Wine:
//   check-page PAGE.png PAPER
// PAPER is A4 or Letter; the page is that of the keyboard pass of
// scripts/pass-by-keys.sh (statement n rated (7 n) mod 11). Each fault found
// goes to stderr, and the exit code is 1 if there is any.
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

#include <QImage>
#include <QPageSize>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace PrintedPage;

namespace {

CategoryScores keyboardPassScores()
{
    Questionnaire questionnaire;
    questionnaire.Next(0); // the instructions
    for (int item = 1; item <= QuestionCount; ++item)
        questionnaire.Next(item * 7 % 11);
    return CategoryScores::fromAnswers(questionnaire.Answers());
}

QStringList faultsOf(const QImage &image, QPageSize::PageSizeId paper, const CategoryScores &scores)
{
    QStringList faults;
    const QRectF sheet = sheetInUnits(paper);
    const QSize expected = toPixels(sheet).size();
    if (qAbs(image.width() - expected.width()) > EdgeSlack
        || qAbs(image.height() - expected.height()) > EdgeSlack) {
        faults.append(u"the page is %1 x %2 pixels, not %3 x %4"_s.arg(image.width())
                          .arg(image.height())
                          .arg(expected.width())
                          .arg(expected.height()));
        return faults;
    }

    const ResultsPageLayout layout = layoutResultsPage(sheet, scores);
    const QRect content
        = toPixels(layout.content).adjusted(-EdgeSlack, -EdgeSlack, EdgeSlack, EdgeSlack);
    if (const int marks = markedOutside(image, content))
        faults.append(u"%1 pixels marked outside the margins"_s.arg(marks));

    const ChartGeometry geometry
        = computeChartGeometry(layout.chart.size(), categoryPoints(scores));
    for (int k = 1; k <= int(geometry.bars.size()); ++k) {
        // A score of 0 has a bar of no height, nothing but its outline.
        const QRectF front(geometry.bars[k - 1].front);
        if (toPixels(layout.onPage(front)).height() <= 2 * EdgeSlack)
            continue;
        const QRgb pixel
            = image.pixel(toPixel(layout.onPage(QRectF(front.center(), QSizeF())).topLeft()));
        const QRgb color = categoryByNumber(k).color;
        if (!isNear(pixel, color))
            faults.append(u"bar %1 is %2 where it belongs, not %3"_s.arg(k).arg(
                QColor(pixel).name(), QColor(color).name()));
    }

    const auto needsInk = [&](const QRectF &units, const QString &what) {
        if (inkPixels(image, toPixels(layout.onPage(units))) == 0)
            faults.append(u"nothing printed where the %1 belongs"_s.arg(what));
    };
    for (const ResultsPageLayout::Row &row : layout.rows) {
        needsInk(row.scoreCell, u"score of category %1"_s.arg(row.category));
        needsInk(row.lineCell, u"line of category %1"_s.arg(row.category));
    }
    needsInk(layout.congratulation, u"congratulation"_s);
    needsInk(layout.date, u"date"_s);

    const QRect date = toPixels(layout.onPage(layout.date));
    const QRect belowDate(0, date.bottom() + EdgeSlack, image.width(), image.height());
    if (const int ink = inkPixels(image, belowDate))
        faults.append(u"%1 pixels of ink below the date"_s.arg(ink));
    return faults;
}

} // namespace

int main(int argc, char **argv)
{
    // The layout measures text in the faces the program sets up.
    ProftestApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QHash<QString, QPageSize::PageSizeId> papers{{u"A4"_s, QPageSize::A4},
                                                       {u"Letter"_s, QPageSize::Letter}};
    if (arguments.size() != 3 || !papers.contains(arguments.at(2))) {
        std::fprintf(stderr, "usage: check-page PAGE.png A4|Letter\n");
        return 2;
    }
    const QImage image = QImage(arguments.at(1)).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "check-page: cannot read %s\n", qPrintable(arguments.at(1)));
        return 2;
    }
    const QStringList faults = faultsOf(image, papers.value(arguments.at(2)), keyboardPassScores());
    for (const QString &fault : faults)
        std::fprintf(stderr, "check-page: %s\n", qPrintable(fault));
    return faults.isEmpty() ? 0 : 1;
}
