#pragma once

// What a long frame was made of, for finding why a benchmark has one. With VORLA_FRAME_TRACE
// set, each frame over `thresholdMs` is told on stderr (through qInfo, among the engine's own
// log lines) with the GUI thread's time on the CPU (wall time far above it: the thread waited
// for a CPU or for a lock), how often it was taken off the CPU against its will ("preempted")
// or gave it up to wait, its page faults, the CPU time between the frame's marks, and each
// event the GUI thread took over a millisecond to handle (with FrameTrace::TracingApplication
// as the program's application). A number as the variable's value is the threshold in
// milliseconds instead: VORLA_FRAME_TRACE=1 tells nearly every frame, and slows each one down;
// VORLA_FRAME_TRACE=on keeps the benchmark's own. Each frame told has its start on the monotonic
// clock, to find it in a trace of the scheduler (perf sched record -k CLOCK_MONOTONIC …).
//
//   FrameTrace trace("scroll");
//   trace.begin();
//   … the move …
//   trace.mark("the move");
//   … the render …
//   trace.mark("the render");
//   trace.end(frameMs);
//
// Off (the variable unset) it reads nothing and costs nothing.

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QString>
#include <QThread>
#include <QtGlobal>

#include <utility>
#include <vector>

#include <sys/resource.h>
#include <time.h>

class FrameTrace
{
public:
    explicit FrameTrace(const char *what, double thresholdMs = 16)
        : m_what(what)
        , m_thresholdMs(thresholdFromEnvironment(thresholdMs))
        , m_on(qEnvironmentVariableIsSet("VORLA_FRAME_TRACE"))
    {
    }

    // The calling thread's time on the CPU so far, in nanoseconds.
    static qint64 threadCpuNs()
    {
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        return qint64(cpu.tv_sec) * 1'000'000'000 + cpu.tv_nsec;
    }

    void begin()
    {
        if (!m_on)
            return;
        m_start = sample();
        m_marks.clear();
        TracingApplication::slowEvents().clear();
    }

    // A point in the frame, told with the CPU time and faults since the last one.
    void mark(const char *name)
    {
        if (m_on)
            m_marks.push_back({name, sample()});
    }

    void end(double frameMs)
    {
        if (!m_on)
            return;
        ++m_frame;
        if (frameMs <= m_thresholdMs)
            return;
        const Sample now = sample();
        qInfo("long frame %s #%lld at %.3f s (monotonic clock): %.2f ms wall, %.2f ms on the CPU; %ld preempted, "
              "%ld waits; %ld minor / %ld major page faults",
              m_what, static_cast<long long>(m_frame - 1), m_start.monotonicNs / 1e9, frameMs, (now.cpuNs - m_start.cpuNs) / 1e6,
              now.involuntary - m_start.involuntary, now.voluntary - m_start.voluntary, now.minorFaults - m_start.minorFaults,
              now.majorFaults - m_start.majorFaults);
        Sample last = m_start;
        for (const auto &[name, at] : m_marks) {
            qInfo("    up to %s: %.2f ms on the CPU (%.2f ms of it in the kernel), %ld minor page faults", name,
                  (at.cpuNs - last.cpuNs) / 1e6, (at.systemNs - last.systemNs) / 1e6, at.minorFaults - last.minorFaults);
            last = at;
        }
        for (const QString &event : TracingApplication::slowEvents())
            qInfo("    %s", qPrintable(event));
    }

    // The application for a traced benchmark: with VORLA_FRAME_TRACE set, it notes each event
    // the GUI thread took over a millisecond to handle (its type and receiver), for the frame
    // it fell in.
    class TracingApplication : public QGuiApplication
    {
    public:
        using QGuiApplication::QGuiApplication;

        static std::vector<QString> &slowEvents()
        {
            static std::vector<QString> events;
            return events;
        }

        bool notify(QObject *receiver, QEvent *event) override
        {
            static const bool on = qEnvironmentVariableIsSet("VORLA_FRAME_TRACE");
            if (!on || m_depth > 0 || QThread::currentThread() != thread())
                return QGuiApplication::notify(receiver, event);
            const int type = event->type();
            QString what = describe(receiver);
            ++m_depth;
            QElapsedTimer timer;
            timer.start();
            const bool handled = QGuiApplication::notify(receiver, event);
            --m_depth;
            const qint64 ns = timer.nsecsElapsed();
            if (ns > 1'000'000)
                slowEvents().push_back(QStringLiteral("%1 ms: event %2 to %3").arg(double(ns) / 1e6, 0, 'f', 2).arg(type).arg(what));
            return handled;
        }

    private:
        static QString describe(QObject *object)
        {
            QString text = QString::fromLatin1(object->metaObject()->className());
            if (!object->objectName().isEmpty())
                text += QStringLiteral(" \"%1\"").arg(object->objectName());
            if (QObject *parent = object->parent())
                text += QStringLiteral(" in %1").arg(QString::fromLatin1(parent->metaObject()->className()));
            return text;
        }

        int m_depth = 0;
    };

private:
    // VORLA_FRAME_TRACE=8 tells every frame over 8 ms instead (any other value: `fallback`), to
    // see what the frames under the budget are made of.
    static double thresholdFromEnvironment(double fallback)
    {
        bool ok = false;
        const double ms = qEnvironmentVariable("VORLA_FRAME_TRACE").toDouble(&ok);
        return ok && ms > 0 ? ms : fallback;
    }

    struct Sample
    {
        qint64 monotonicNs = 0; // when it was taken, to find the frame in a scheduler trace
        qint64 cpuNs = 0;
        qint64 systemNs = 0;
        long involuntary = 0;
        long voluntary = 0;
        long minorFaults = 0;
        long majorFaults = 0;
    };

    static Sample sample()
    {
        Sample s;
        timespec wall{};
        clock_gettime(CLOCK_MONOTONIC, &wall);
        s.monotonicNs = qint64(wall.tv_sec) * 1'000'000'000 + wall.tv_nsec;
        s.cpuNs = threadCpuNs();
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        s.systemNs = qint64(usage.ru_stime.tv_sec) * 1'000'000'000 + qint64(usage.ru_stime.tv_usec) * 1000;
        s.involuntary = usage.ru_nivcsw;
        s.voluntary = usage.ru_nvcsw;
        s.minorFaults = usage.ru_minflt;
        s.majorFaults = usage.ru_majflt;
        return s;
    }

    const char *m_what;
    double m_thresholdMs;
    bool m_on;
    qint64 m_frame = 0;
    Sample m_start;
    std::vector<std::pair<const char *, Sample>> m_marks;
};
