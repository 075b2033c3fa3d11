#include "firstpaintprobe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>

#include <chrono>
#include <cstdio>

using namespace Qt::StringLiterals;

#ifdef Q_OS_WIN
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#endif

namespace {

// On Linux, steady_clock is CLOCK_MONOTONIC, the clock the harness reads.
qint64 monotonicNs()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

#ifdef Q_OS_WIN
// Under Wine the harness's clock is not this process's: the harness times the
// report's arrival and takes off how long before it the frame ended. The
// time since Windows made the process, Windows' own view of the start-up, is
// reported beside it.
qint64 sinceCreationNs()
{
    FILETIME creation, exit, kernel, user, now;
    if (!GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user))
        return -1;
    GetSystemTimePreciseAsFileTime(&now);
    const auto ticks = [](const FILETIME &time) {
        return (qint64(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return (ticks(now) - ticks(creation)) * 100; // FILETIME counts 100 ns
}

qint64 peakResidentKb()
{
    PROCESS_MEMORY_COUNTERS counters;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return qint64(counters.PeakWorkingSetSize / 1024);
}
#else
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
#endif

} // namespace

FirstPaintProbe::FirstPaintProbe(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    // The children paint themselves: watch every paint in the program and
    // keep those of this window.
    QCoreApplication::instance()->installEventFilter(this);
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(QuietMs);
    connect(&m_quiet, &QTimer::timeout, this, &FirstPaintProbe::report);
}

bool FirstPaintProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == m_window && !m_endPending) {
        // The filter runs before the paint, and the frame is flushed to the
        // screen after all the widgets have painted; a queued call runs once
        // that is done.
        m_endPending = true;
        QMetaObject::invokeMethod(this, &FirstPaintProbe::paintDone, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void FirstPaintProbe::paintDone()
{
    m_lastPaintEndNs = monotonicNs();
#ifdef Q_OS_WIN
    m_sinceCreationNs = sinceCreationNs();
#endif
    // Read now: the quiet wait must not count towards the peak.
    m_peakKb = peakResidentKb();
    m_endPending = false;
    m_quiet.start();
}

void FirstPaintProbe::report()
{
#ifdef Q_OS_WIN
    const double sinceFrameMs = double(monotonicNs() - m_lastPaintEndNs) / 1e6;
    std::printf("since_first_frame_ms=%.3f since_creation_ms=%.3f peak_rss_kb=%lld\n", sinceFrameMs,
                double(m_sinceCreationNs) / 1e6, static_cast<long long>(m_peakKb));
#else
    bool known = false;
    const qint64 launched = qgetenv("BENCH_LAUNCHED_AT_NS").toLongLong(&known);
    const double ms = known ? double(m_lastPaintEndNs - launched) / 1e6 : -1;
    std::printf("first_paint_ms=%.3f peak_rss_kb=%lld\n", ms, static_cast<long long>(m_peakKb));
#endif
    std::fflush(stdout);
    QCoreApplication::quit();
}
