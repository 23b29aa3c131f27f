#include "TrimSheetModel.h"

#include "AlertPresenter.h"
#include "Analytics.h"
#include "PlayerPort.h"
#include "RecordingFile.h"
#include "TextTrim.h"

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
    , m_playhead(new TrimPlayhead(this))
    , m_details(new TrimClipDetails(this))
    , m_uploading(new TrimUploadProgress(m_ports.clock, this))
{
    connect(m_details, &TrimClipDetails::nameChanged, this, &TrimSheetModel::enablingChanged);
    connect(m_details, &TrimClipDetails::isPublicChanged, this, &TrimSheetModel::doneChanged);
    if (m_ports.player)
        connect(m_ports.player.get(), &PlayerPort::ticked, this, &TrimSheetModel::followPlayback);
    setRecording(recording);
}

TrimSheetModel::~TrimSheetModel()
{
    m_checkTask.cancel();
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
    if (m_username == username)
        return;
    m_username = username;
    Q_EMIT usernameChanged();
    Q_EMIT doneChanged();
}

QString TrimSheetModel::stepName(Step step)
{
    switch (step) {
    case Step::trim:
        return QStringLiteral("trim");
    case Step::details:
        return QStringLiteral("details");
    case Step::uploading:
        return QStringLiteral("uploading");
    case Step::done:
        return QStringLiteral("done");
    case Step::saved:
        return QStringLiteral("saved");
    }
    return {};
}

QString TrimSheetModel::title() const
{
    switch (m_step) {
    case Step::trim:
        return QStringLiteral("Trim recording");
    case Step::saved:
        return QStringLiteral("Saved to Videos");
    default:
        return QStringLiteral("Add to Vorla");
    }
}

QString TrimSheetModel::subtitle() const
{
    switch (m_step) {
    case Step::trim:
        return QStringLiteral(
            "Keep the part that shows the motion: 1 to 30 seconds. The cover is the frame at the playhead.");
    case Step::details:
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

void TrimSheetModel::setDuration(double duration)
{
    if (m_duration == duration)
        return;
    m_duration = duration;
    Q_EMIT durationChanged();
    Q_EMIT enablingChanged();
}

void TrimSheetModel::setIsWorking(bool working)
{
    if (m_isWorking == working)
        return;
    m_isWorking = working;
    Q_EMIT isWorkingChanged();
    Q_EMIT enablingChanged();
}

void TrimSheetModel::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

void TrimSheetModel::setOutcome(const QString &outcome)
{
    if (m_outcome == outcome)
        return;
    m_outcome = outcome;
    Q_EMIT outcomeChanged();
}

void TrimSheetModel::setCover(double cover)
{
    if (m_cover == cover)
        return;
    m_cover = cover;
    Q_EMIT coverChanged();
}

void TrimSheetModel::setCollections(const QList<Collection> &collections)
{
    m_collections = collections;
    Q_EMIT doneChanged();
}

void TrimSheetModel::setChosenCollections(const QSet<QUuid> &chosen)
{
    m_chosenCollections = chosen;
    Q_EMIT doneChanged();
}

// MARK: Transitions

void TrimSheetModel::continueToDetails()
{
    if (m_step != Step::trim || !canGoNext())
        return;
    pausePlayer();
    const bool trimmed = m_start > 0.05 || m_duration - 0.05 > m_end;
    track(AnalyticsEvent::screenRecordingTrimmed, {{QStringLiteral("original_seconds"), tenths(m_duration)},
                                                   {QStringLiteral("kept_seconds"), tenths(m_end - m_start)},
                                                   {QStringLiteral("trimmed"), trimmed}});
    if (!m_flowStarted) {
        m_flowStarted = true;
        Analytics::track(AnalyticsEvent::uploadFlowStarted,
                         {{QStringLiteral("media"), QStringLiteral("motion")}, {QStringLiteral("via"), via}});
    }
    setCover(std::min(std::max(m_playhead->time(), m_start), m_end) - m_start);
    setError({});
    setStep(Step::details);
    QMetaObject::invokeMethod(this, &TrimSheetModel::nameFocusRequested, Qt::QueuedConnection);
    renderCover(this, m_ports.media, m_file, m_start + m_cover);
}

void TrimSheetModel::goBack()
{
    if (m_step == Step::details)
        setStep(Step::trim);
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
    if (m_step == Step::uploading) {
        Analytics::track(AnalyticsEvent::motionUploadHidden,
                         {{QStringLiteral("stage"), m_uploading->stage().name()}, {QStringLiteral("via"), via}});
    } else if (m_outcome.isEmpty()) {
        track(AnalyticsEvent::screenRecordingDiscarded, {{QStringLiteral("step"), stepName()}});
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

// MARK: Details and uploading

bool TrimSheetModel::canUpload() const
{
    return !m_isWorking && !TextTrim::spacesAndTabs(m_details->name()).isEmpty();
}

QString TrimSheetModel::collectionsLabel() const
{
    QStringList names;
    for (const Collection &collection : m_collections) {
        if (m_chosenCollections.contains(collection.id))
            names.append(collection.name);
    }
    if (names.isEmpty())
        return QStringLiteral("None");
    if (names.size() == 1)
        return names.first();
    return QStringLiteral("%1 collections").arg(names.size());
}

double TrimSheetModel::thumbnailWidth() const
{
    return std::clamp(m_aspect * 96, 54.0, 170.0);
}
