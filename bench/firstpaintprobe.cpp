#include "firstpaintprobe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>

#include <chrono>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// On Linux, steady_clock is CLOCK_MONOTONIC, the clock the harness reads.
qint64 monotonicNs()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

// VmHWM covers this executable alone; the rusage of a child also counts the
// pages it shared with the harness between fork and exec.
qint64 peakResidentKb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Files in /proc report a size of 0, so atEnd() would hold at once.
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

FirstPaintProbe::FirstPaintProbe(QWidget *window)
    : QObject(window)
{
    window->installEventFilter(this);
}

bool FirstPaintProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_seen) {
        m_seen = true;
        // The filter runs before the window paints and before the frame is
        // flushed to the screen; a queued call runs once both are done.
        QMetaObject::invokeMethod(this, &FirstPaintProbe::report, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void FirstPaintProbe::report()
{
    const qint64 now = monotonicNs();
    bool known = false;
    const qint64 launched = qgetenv("BENCH_LAUNCHED_AT_NS").toLongLong(&known);
    const double ms = known ? double(now - launched) / 1e6 : -1;
    std::printf("first_paint_ms=%.3f peak_rss_kb=%lld\n", ms,
                static_cast<long long>(peakResidentKb()));
    std::fflush(stdout);
    QCoreApplication::quit();
}
