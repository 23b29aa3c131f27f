#include "RecordingBarModel.h"

#include "Clock.h"
#include "ScreenRecorder.h"

#include <algorithm>

namespace {

constexpr int tickMs = 500;

} // namespace

RecordingBarModel::RecordingBarModel(QObject *parent)
    : QObject(parent)
{
    m_ticker.setInterval(tickMs);
    connect(&m_ticker, &QTimer::timeout, this, &RecordingBarModel::updateElapsed);
}

RecordingBarModel::~RecordingBarModel()
{
    m_deviceWait.cancel();
}

void RecordingBarModel::setRecorder(ScreenRecorder *recorder)
{
    if (m_recorder == recorder)
        return;
    if (m_recorder)
        m_recorder->disconnect(this);
    m_recorder = recorder;
    if (recorder) {
        for (auto signal : {&ScreenRecorder::phaseChanged, &ScreenRecorder::devicesChanged,
                            &ScreenRecorder::isChoosingDeviceChanged})
            connect(recorder, signal, this, &RecordingBarModel::recorderChangedState);
    }
    Q_EMIT recorderChanged();
    recorderChangedState();
}

void RecordingBarModel::recorderChangedState()
{
    restartDeviceWait();
    const bool recording = m_recorder && m_recorder->phase().kind == RecorderPhase::Kind::Recording;
    if (recording && !m_ticker.isActive())
        m_ticker.start();
    else if (!recording)
        m_ticker.stop();
    updateElapsed();
    Q_EMIT changed();
}

RecordingBarModel::Row RecordingBarModel::row() const
{
    if (!m_recorder)
        return Row::Mode;
    switch (m_recorder->phase().kind) {
    case RecorderPhase::Kind::Countdown:
        return Row::Countdown;
    case RecorderPhase::Kind::Recording:
        return Row::Recording;
    case RecorderPhase::Kind::Saving:
        return Row::Saving;
    case RecorderPhase::Kind::Idle:
    case RecorderPhase::Kind::Choosing:
        break;
    }
    return m_recorder->isChoosingDevice() ? Row::Device : Row::Mode;
}

bool RecordingBarModel::allPads() const
{
    if (!m_recorder || m_recorder->devices().isEmpty())
        return false;
    return std::all_of(m_recorder->devices().cbegin(), m_recorder->devices().cend(),
                       [](const RecordingDevice &device) { return device.isPad; });
}

QString RecordingBarModel::modeTitle() const
{
    return allPads() ? QStringLiteral("iPad") : QStringLiteral("iPhone");
}

QString RecordingBarModel::modeGlyph() const
{
    return allPads() ? QStringLiteral("ipad") : QStringLiteral("iphone");
}

QString RecordingBarModel::deviceGlyph() const
{
    const bool firstIsPad = m_recorder && !m_recorder->devices().isEmpty() && m_recorder->devices().first().isPad;
    return firstIsPad ? QStringLiteral("ipad") : QStringLiteral("iphone");
}

int RecordingBarModel::deviceCount() const
{
    return m_recorder ? int(m_recorder->devices().size()) : 0;
}

QString RecordingBarModel::deviceTitle() const
{
    const int count = deviceCount();
    if (count == 0)
        return QStringLiteral("Plug in your iPhone or iPad");
    if (count == 1)
        return m_recorder->devices().first().name;
    return QStringLiteral("Choose a device");
}

QString RecordingBarModel::deviceSubtitle() const
{
    if (deviceCount() > 0) {
        if (m_recorder->cameraAccessUndecided())
            return QStringLiteral("Your system asks for camera access next. That’s how Vorla sees the screen.");
        return QStringLiteral("Keep it unlocked while you record.");
    }
    if (m_lookingLong)
        return QStringLiteral("Not showing up? Unlock it, then unplug the video capture adapter and plug it in again.");
    return QStringLiteral("Connect your iPhone or iPad through a video capture adapter. Unlock it.");
}

void RecordingBarModel::restartDeviceWait()
{
    std::optional<bool> key;
    if (row() == Row::Device)
        key = deviceCount() == 0;
    if (key == m_waitKey)
        return;
    m_waitKey = key;
    m_deviceWait.cancel();
    m_lookingLong = false;
    if (key.value_or(false) && m_recorder)
        m_deviceWait = TaskHandle::start([this](CancelToken token) { return waitForDevice(token); });
}

QCoro::Task<> RecordingBarModel::waitForDevice(CancelToken token)
{
    QPointer<RecordingBarModel> self(this);
    Clock *clock = m_recorder->clock();
    const std::chrono::milliseconds wait(lookingLongMs);
    QCoro::Task<bool> sleeping = clock->sleep(wait, token, ClockKind::BootTime);
    const bool slept = co_await std::move(sleeping);
    if (!self || !slept || token.isCancelled())
        co_return;
    m_lookingLong = true;
    Q_EMIT changed();
}

QString RecordingBarModel::elapsedText(const QDateTime &started, const QDateTime &now)
{
    const qint64 whole = std::max<qint64>(0, started.msecsTo(now)) / 1000;
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

void RecordingBarModel::updateElapsed()
{
    const QString text = m_recorder && m_recorder->phase().kind == RecorderPhase::Kind::Recording
                             ? elapsedText(m_recorder->phase().started, m_recorder->clock()->now())
                             : QStringLiteral("0:00");
    if (text == m_elapsedText)
        return;
    m_elapsedText = text;
    Q_EMIT elapsedTextChanged();
}
