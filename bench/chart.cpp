// Time to draw the full results chart (20 bars, marks, legend) into an
// image, by the program's painter and by Qt Charts drawing the same 20
// coloured, labelled bars with a legend at the same size.
#include "barchart.h"
#include "benchstats.h"
#include "categories.h"
#include "categorypoints.h"
#include "chartgeometry.h"
#include "chartpainter.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCommandLineParser>
#include <QDir>
#include <QGraphicsScene>
#include <QImage>
#include <QLegend>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int DefaultIterations = 300;
// Fills the glyph and font caches, which a window that is already on
// screen has filled too.
constexpr int WarmUpIterations = 10;

constexpr QSize WidgetSize{ChartLook::WidgetWidth, ChartLook::WidgetHeight};
constexpr QSize ScreenSize{1920, 1080};

// Two different but plausible passes: every rating from 0 to 10 occurs.
QList<BarPoint> resultPoints(int seed)
{
    AnswerTable answers{};
    for (int item = 1; item <= QuestionCount; ++item)
        answers[item] = (item * 7 + seed) % 11;
    return categoryPoints(CategoryScores::fromAnswers(answers));
}

// Qt Charts in a bare scene, without a view: the cheapest way it renders.
// One set per category, as a set has one colour and one legend entry.
class QtChartsPeer
{
public:
    QtChartsPeer(const QList<BarPoint> &points, const QSize &size)
        : m_chart(new QChart)
    {
        m_scene.addItem(m_chart);
        m_chart->setTitle(u"Результат."_s);
        m_chart->setTitleFont(chartTitleFont());
        m_chart->setTitleBrush(QColor::fromRgb(ChartLook::TitleColor));
        m_chart->legend()->setAlignment(Qt::AlignRight);
        m_chart->legend()->setFont(chartTextFont());

        auto *series = new QBarSeries;
        series->setLabelsVisible(true);
        series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        for (const BarPoint &point : points) {
            auto *set = new QBarSet(point.label);
            set->setColor(point.color);
            set->setBorderColor(Qt::black);
            set->setLabelFont(chartTextFont());
            set->setLabelColor(Qt::black);
            set->append(point.y);
            series->append(set);
            m_sets.append(set);
        }
        m_chart->addSeries(series);

        auto *x = new QBarCategoryAxis;
        x->append(u" "_s);
        m_chart->addAxis(x, Qt::AlignBottom);
        series->attachAxis(x);
        m_y = new QValueAxis;
        m_y->setLabelsFont(chartTextFont());
        m_chart->addAxis(m_y, Qt::AlignLeft);
        series->attachAxis(m_y);
        setRange(points);

        m_chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
        m_scene.setSceneRect(m_chart->geometry());
        settle();
    }

    void setValues(const QList<BarPoint> &points)
    {
        for (qsizetype i = 0; i < points.size(); ++i)
            m_sets[i]->replace(0, points[i].y);
        setRange(points);
        settle();
    }

    void render(QImage &image)
    {
        QPainter painter(&image);
        m_scene.render(&painter, QRectF(image.rect()), m_scene.sceneRect());
    }

private:
    void setRange(const QList<BarPoint> &points)
    {
        const auto [low, high]
            = std::minmax_element(points.cbegin(), points.cend(),
                                  [](const BarPoint &a, const BarPoint &b) { return a.y < b.y; });
        m_y->setRange(std::min(0.0, low->y), std::max(0.0, high->y));
    }

    // The chart lays itself out in posted events; a window would get them
    // before its next paint.
    static void settle() { QCoreApplication::sendPostedEvents(); }

    QGraphicsScene m_scene;
    QChart *m_chart = nullptr;
    QValueAxis *m_y = nullptr;
    QList<QBarSet *> m_sets;
};

struct Row
{
    QString name;
    Samples ours;
    Samples peer;
};

using Clock = std::chrono::steady_clock;

template<typename Work> double timeMs(Work &&work)
{
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void drawOurs(QImage &image, const QList<BarPoint> &points)
{
    QPainter painter(&image);
    drawChart(painter, image.rect(), points);
}

// Alternates the two in every iteration, so that a slow spell of the
// machine costs both alike.
void measure(const QSize &size, int iterations, const QString &saveDir, QList<Row> &rows)
{
    const QList<BarPoint> first = resultPoints(0);
    const QList<BarPoint> second = resultPoints(5);
    QImage ours(size, QImage::Format_ARGB32_Premultiplied);
    QImage peerImage(size, QImage::Format_ARGB32_Premultiplied);
    QtChartsPeer peer(first, size);
    // Repaints go through the widget, which keeps its layout between them as
    // Qt Charts does.
    BarChart chart;
    chart.resize(size);
    chart.setPoints(first);

    const QString sizeName = u"%1 × %2"_s.arg(size.width()).arg(size.height());
    Row repaint{sizeName + u", repaint"_s, {}, {}};
    Row changed{sizeName + u", new values"_s, {}, {}};
    for (int i = -WarmUpIterations; i < iterations; ++i) {
        const double a = timeMs([&] {
            QPainter painter(&ours);
            chart.draw(painter, ours.rect());
        });
        const double b = timeMs([&] { peer.render(peerImage); });
        if (i >= 0) {
            repaint.ours.append(a);
            repaint.peer.append(b);
        }
    }
    if (!saveDir.isEmpty()) {
        const QString suffix = u"-%1x%2.png"_s.arg(size.width()).arg(size.height());
        ours.save(saveDir + u"/ours"_s + suffix);
        peerImage.save(saveDir + u"/qtcharts"_s + suffix);
    }
    // New values: both lay the chart out afresh.
    for (int i = -WarmUpIterations; i < iterations; ++i) {
        const QList<BarPoint> &points = i % 2 == 0 ? second : first;
        const double a = timeMs([&] { drawOurs(ours, points); });
        const double b = timeMs([&] {
            peer.setValues(points);
            peer.render(peerImage);
        });
        if (i >= 0) {
            changed.ours.append(a);
            changed.peer.append(b);
        }
    }
    rows.append(repaint);
    rows.append(changed);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Draws the results chart by our painter and by Qt Charts."_s);
    parser.addHelpOption();
    const QCommandLineOption iterationsOption(u"iterations"_s, u"Timed draws per row."_s,
                                              u"count"_s, QString::number(DefaultIterations));
    const QCommandLineOption saveOption(u"save"_s, u"Save the last images into this folder."_s,
                                        u"folder"_s);
    parser.addOption(iterationsOption);
    parser.addOption(saveOption);
    parser.process(app);
    const int iterations = std::max(1, parser.value(iterationsOption).toInt());
    const QString saveDir = parser.value(saveOption);
    if (!saveDir.isEmpty())
        QDir().mkpath(saveDir);

    QList<Row> rows;
    measure(WidgetSize, iterations, saveDir, rows);
    measure(ScreenSize, iterations, saveDir, rows);

    std::printf("Chart drawn into a QImage, median of %d draws (platform %s)\n\n", iterations,
                qPrintable(QGuiApplication::platformName()));
    std::printf("| chart | ours, ms | Qt Charts, ms | ours / Qt Charts |\n");
    std::printf("|---|--:|--:|--:|\n");
    for (const Row &row : rows) {
        const double ours = median(row.ours);
        const double peer = median(row.peer);
        std::printf("| %s | %.3f | %.3f | %.2f |\n", row.name.toUtf8().constData(), ours, peer,
                    ours / peer);
    }
    return 0;
}
