#pragma once

// The longest stall of the event loop while it runs: the longest gap between two ticks of a
// 1 ms timer.
//
//   EventLoopStall stall;
//   stall.start();
//   … work that must leave the GUI thread free …
//   stall.stop();
//   stall.longestMs();

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class EventLoopStall
{
public:
    EventLoopStall()
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            m_longestMs = qMax(m_longestMs, m_sinceTick.elapsed());
            m_sinceTick.restart();
        });
    }

    void start()
    {
        m_longestMs = 0;
        m_sinceTick.start();
        m_ticker.start(1);
    }
    void stop() { m_ticker.stop(); }
    qint64 longestMs() const { return m_longestMs; }

private:
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    qint64 m_longestMs = 0;
};
