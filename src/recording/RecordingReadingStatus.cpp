#include "RecordingReadingStatus.h"

#include "Clock.h"

RecordingReadingStatus::RecordingReadingStatus(Clock *clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

RecordingReadingStatus::~RecordingReadingStatus()
{
    m_steps.cancel();
}

QStringList RecordingReadingStatus::texts()
{
    return {QStringLiteral("Reading the colors…"), QStringLiteral("Reading the type…"),
            QStringLiteral("Reading the motion and timing…"), QStringLiteral("Naming what makes it work…")};
}

void RecordingReadingStatus::start()
{
    stop();
    setIndex(0);
    m_steps = TaskHandle::start([status = QPointer<RecordingReadingStatus>(this), clock = m_clock](CancelToken token) {
        return advance(status, clock, token);
    });
}

void RecordingReadingStatus::stop()
{
    m_steps.cancel();
    m_steps = {};
}

void RecordingReadingStatus::setIndex(int index)
{
    if (m_index == index)
        return;
    m_index = index;
    Q_EMIT indexChanged();
}

QCoro::Task<> RecordingReadingStatus::advance(QPointer<RecordingReadingStatus> status, Clock *clock,
                                              CancelToken token)
{
    const std::chrono::milliseconds step(stepMs);
    while (status && status->m_index < 3) {
        const bool slept = co_await clock->sleep(step, token);
        if (!slept || !status)
            co_return;
        status->setIndex(status->m_index + 1);
    }
}
