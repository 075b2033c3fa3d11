#pragma once

#include <QObject>

class QWidget;

// Ends a start-up run once a window has shown its first frame, and reports
// how long that took and the peak resident memory up to then, as one line
// on standard output:
//     first_paint_ms=<ms> peak_rss_kb=<kB>
// The time counts from BENCH_LAUNCHED_AT_NS, the CLOCK_MONOTONIC time in
// nanoseconds that the harness read just before it started the process, so
// that loading the executable and its libraries is part of it.
class FirstPaintProbe : public QObject
{
    Q_OBJECT

public:
    explicit FirstPaintProbe(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void report();

    bool m_seen = false;
};
