#pragma once

// What the window tests share: finding a window's controls, answering the
// message boxes the program opens, and keeping printing away from the
// machine's printers; for the chart, bars of chosen scores, rendering and
// mouse drags.

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QLatin1StringView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "barchart.h"
#include "categorypoints.h"
#include "categoryscores.h"
#include "chartpainter.h"

#include <QImage>
#include <QPainter>

// The control of a window by its object name, as the windows name them; a
// missing one ends the test at once.
template<typename Widget = QWidget> Widget *control(QWidget &window, const char *name)
{
    auto *widget = window.findChild<Widget *>(QLatin1StringView(name));
    if (!widget)
        qFatal("%s has no control %s", qPrintable(window.objectName()), name);
    return widget;
}

// Does what opens a modal message box (a press of Printout, say), answers
// the box with Enter as a user would and returns its text; empty if no box
// came up within a few seconds. A print job's box comes after the press,
// once the job has ended.
template<typename Open> QString answerMessageBox(Open &&open)
{
    constexpr int BoxTimeoutMs = 5000;
    QString shown;
    // Runs in the box's own event loop.
    QTimer answer;
    answer.setInterval(1);
    QObject::connect(&answer, &QTimer::timeout, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    answer.start();
    open();
    if (!QTest::qWaitFor([&shown] { return !shown.isEmpty(); }, BoxTimeoutMs))
        return {};
    return shown;
}

// While it lives, the print system is a socket that nothing listens on, so
// that Printout meets no printer whatever the machine has.
class NoPrintServer
{
public:
    NoPrintServer()
        : m_previous(qgetenv("CUPS_SERVER"))
        , m_hadPrevious(qEnvironmentVariableIsSet("CUPS_SERVER"))
    {
        if (!m_folder.isValid())
            qFatal("no temporary folder for the print server's socket");
        qputenv("CUPS_SERVER", QFile::encodeName(m_folder.filePath(QStringLiteral("none.sock"))));
    }
    ~NoPrintServer()
    {
        if (m_hadPrevious)
            qputenv("CUPS_SERVER", m_previous);
        else
            qunsetenv("CUPS_SERVER");
    }
    Q_DISABLE_COPY_MOVE(NoPrintServer)

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
    bool m_hadPrevious;
};

// Scores of all kinds for the 20 categories: positive, negative, zero and
// both extremes.
inline const QList<int> VariedScores
    = {12, -3, 0, 25, 7, -14, 30, 5, 18, -20, 9, 2, 15, 0, -7, 22, 11, 4, 27, 1};

// Categories 1, 2, ... with these scores, and 0 for those beyond the list.
inline CategoryScores scoresOf(const QList<int> &list)
{
    if (list.size() > CategoryCount)
        qFatal("%d scores for %d categories", int(list.size()), CategoryCount);
    std::array<int, CategoryCount> scores{};
    std::copy(list.begin(), list.end(), scores.begin());
    return CategoryScores(scores);
}

// The program's bars for these scores: categories 1, 2, ... in order.
inline QList<BarPoint> pointsScoring(const QList<int> &scores)
{
    return categoryPoints(scoresOf(scores)).first(scores.size());
}

// Everything the chart paints, on magenta that shows wherever it paints
// nothing.
inline QImage render(const QSize &size, const QList<BarPoint> &points)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    drawChart(painter, QRect(QPoint(0, 0), size), points);
    return image;
}

// What the widget shows, its rubber band included.
inline QImage render(const BarChart &chart)
{
    QImage image(chart.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    chart.draw(painter, chart.rect());
    return image;
}

// The column and row that a rectangle's 1-px outline ends on (QPainter's
// drawRect() draws QRect(x, y, w, h) on x + w and y + h).
inline int rightLine(const QRect &r)
{
    return r.left() + r.width();
}

inline int bottomLine(const QRect &r)
{
    return r.top() + r.height();
}

inline double centreX(const QRect &r)
{
    return r.left() + r.width() / 2.0;
}

// Press, move halfway, move to the end, release.
inline void drag(QWidget *widget, Qt::MouseButton button, QPoint from, QPoint to)
{
    QTest::mousePress(widget, button, {}, from);
    QTest::mouseMove(widget, (from + to) / 2);
    QTest::mouseMove(widget, to);
    QTest::mouseRelease(widget, button, {}, to);
}
