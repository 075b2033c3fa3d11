#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

// Ends a start-up run once a window has shown its first complete frame, and
// reports how long that took and the peak resident memory up to then, as
// one line on standard output:
//     first_paint_ms=<ms> peak_rss_kb=<kB>
// The first complete frame is the end of the first burst of drawing after
// the window maps: the window and its children paint, and then nothing in
// the window paints again for QuietMs (a window manager's activation, say,
// repaints the focused button soon after the first paint). The time runs
// from BENCH_LAUNCHED_AT_NS, the CLOCK_MONOTONIC time in nanoseconds that
// the harness read just before it started the process, so that loading the
// executable and its libraries is part of it, to the end of the last paint
// of the burst; the quiet wait is not counted. On Windows the line is
//     since_first_frame_ms=<ms> since_creation_ms=<ms> peak_rss_kb=<kB>
// the time from the end of that frame to the report, for a harness that
// times the report's arrival, the time from the process's creation to the
// end of the frame, and the peak working set.
class FirstPaintProbe : public QObject
{
    Q_OBJECT

public:
    explicit FirstPaintProbe(QWidget *window);

    static constexpr int QuietMs = 150;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintDone();
    void report();

    QWidget *m_window;
    qint64 m_lastPaintEndNs = 0;
    qint64 m_peakKb = 0;
    qint64 m_sinceCreationNs = 0;
    bool m_endPending = false;
    QTimer m_quiet;
};
