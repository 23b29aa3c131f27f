#include "TrimSheetModel.h"

#include "AlertPresenter.h"
#include "Analytics.h"
#include "PlayerPort.h"
#include "RecordingFile.h"

#include <algorithm>
#include <cmath>

namespace {

const QString via = QStringLiteral("macos_recording");

} // namespace

TrimSheetModel::TrimSheetModel(QObject *parent)
    : TrimSheetModel(TrimSheetPorts::system(), {}, parent)
{
}

TrimSheetModel::TrimSheetModel(TrimSheetPorts ports, FinishedRecording recording, QObject *parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_clip(new TrimClip(this))
    , m_playhead(new TrimPlayhead(this))
    , m_details(new TrimClipDetails(this))
    , m_actions(new TrimSheetActions(m_clip, m_details, this))
    , m_collections(new TrimCollectionChoice(this))
    , m_uploading(new TrimUploadProgress(m_ports.clock, this))
    , m_outcome(new TrimOutcome(m_ports.clock, m_ports.webHost, m_details, m_collections, this))
{
    if (m_ports.player)
        connect(m_ports.player.get(), &PlayerPort::ticked, this, &TrimSheetModel::followPlayback);
    setRecording(recording);
}

TrimSheetModel::~TrimSheetModel()
{
    handleDisappear();
}

void TrimSheetModel::setRecording(const FinishedRecording &recording)
{
    // One sheet shows one recording: the first one given.
    if (m_file || recording.url.isEmpty())
        return;
    m_recording = recording;
    m_file = std::make_shared<RecordingFile>(recording.url.toLocalFile(), m_ports.removeFile);
    Q_EMIT recordingChanged();
}

void TrimSheetModel::setUsername(const QString &username)
{
    if (m_outcome->username() == username)
        return;
    m_outcome->setUsername(username);
    Q_EMIT usernameChanged();
}

QString TrimSheetModel::stepName(Step step)
{
    switch (step) {
    case Step::Trim:
        return QStringLiteral("trim");
    case Step::Details:
        return QStringLiteral("details");
    case Step::Uploading:
        return QStringLiteral("uploading");
    case Step::Done:
        return QStringLiteral("done");
    case Step::Saved:
        return QStringLiteral("saved");
    }
    return {};
}

QString TrimSheetModel::title() const
{
    switch (m_step) {
    case Step::Trim:
        return QStringLiteral("Trim recording");
    case Step::Saved:
        return QStringLiteral("Saved to Videos");
    default:
        return QStringLiteral("Add to Vorla");
    }
}

QString TrimSheetModel::subtitle() const
{
    switch (m_step) {
    case Step::Trim:
        return QStringLiteral(
            "Keep the part that shows the motion: 1 to 30 seconds. The cover is the frame at the playhead.");
    case Step::Details:
        return QStringLiteral("Name it so you and your AI tools can find it.");
    default:
        return {};
    }
}

double TrimSheetModel::tenths(double seconds)
{
    return std::round(seconds * 10) / 10;
}

// MARK: State

void TrimSheetModel::setStep(Step step)
{
    if (m_step == step)
        return;
    m_step = step;
    Q_EMIT stepChanged();
}

// MARK: Transitions

void TrimSheetModel::continueToDetails()
{
    if (m_step != Step::Trim || !m_actions->canGoNext())
        return;
    pausePlayer();
    track(AnalyticsEvent::screenRecordingTrimmed,
          {{QStringLiteral("original_seconds"), tenths(m_clip->duration())},
           {QStringLiteral("kept_seconds"), tenths(m_clip->end() - m_clip->start())},
           {QStringLiteral("trimmed"), m_clip->isTrimmed()}});
    if (!m_flowStarted) {
        m_flowStarted = true;
        Analytics::track(AnalyticsEvent::uploadFlowStarted,
                         {{QStringLiteral("media"), QStringLiteral("motion")}, {QStringLiteral("via"), via}});
    }
    const double start = m_clip->start();
    m_clip->setCover(std::min(std::max(m_playhead->time(), start), m_clip->end()) - start);
    m_actions->setError({});
    setStep(Step::Details);
    QMetaObject::invokeMethod(this, &TrimSheetModel::nameFocusRequested, Qt::QueuedConnection);
    renderCover(this, m_ports.media, m_file, start + m_clip->cover());
}

void TrimSheetModel::goBack()
{
    if (m_step == Step::Details)
        setStep(Step::Trim);
}

void TrimSheetModel::close()
{
    Q_EMIT dismissRequested();
}

void TrimSheetModel::setAlerts(AlertPresenter *alerts)
{
    if (m_alerts == alerts)
        return;
    m_alerts = alerts;
    Q_EMIT alertsChanged();
}

void TrimSheetModel::discard()
{
    if (!m_alerts) {
        close();
        return;
    }
    pausePlayer();
    confirmDiscard(this, m_alerts); // runs on by itself
}

QCoro::Task<> TrimSheetModel::confirmDiscard(QPointer<TrimSheetModel> model, QPointer<AlertPresenter> alerts)
{
    const QString title = QStringLiteral("Discard this recording?");
    const QString message = QStringLiteral("It hasn’t been saved or uploaded, and it can’t be brought back.");
    const QString confirmTitle = QStringLiteral("Discard");
    QCoro::Task<bool> asking = alerts->confirm(title, message, confirmTitle, true);
    const bool discarding = co_await std::move(asking);
    if (discarding && model)
        model->close();
}

void TrimSheetModel::handleDisappear()
{
    if (m_disappeared)
        return;
    m_disappeared = true;
    if (m_step == Step::Uploading) {
        Analytics::track(AnalyticsEvent::motionUploadHidden,
                         {{QStringLiteral("stage"), m_uploading->stage().name()}, {QStringLiteral("via"), via}});
    } else if (m_outcome->kind() == TrimOutcome::Kind::None) {
        track(AnalyticsEvent::screenRecordingDiscarded, {{QStringLiteral("step"), stepName(m_step)}});
    }
    if (m_ports.player) {
        m_ports.player->pause();
        m_ports.player->stop();
    }
    m_playhead->setIsPlaying(false);
    m_uploading->stop();
    m_file.reset();
}

void TrimSheetModel::track(AnalyticsEvent event, QVariantMap properties)
{
    properties.insert(QStringLiteral("mode"), m_recording.mode.isEmpty() ? QStringLiteral("unknown") : m_recording.mode);
    Analytics::track(event, properties);
}
