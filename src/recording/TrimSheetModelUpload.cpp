// The details and uploading steps: what the user tells about the clip, the collections it goes
// to, and the upload run the sheet follows.
#include "TrimSheetModel.h"

#include "MediaTools.h"
#include "MotionUploadJob.h"
#include "PlayerPort.h"
#include "RecordingFile.h"
#include "TextTrim.h"

QCoro::Task<> TrimSheetModel::loadCollections(QPointer<TrimSheetModel> model,
                                              std::function<QCoro::Task<std::optional<QList<Collection>>>()> fetch)
{
    QCoro::Task<std::optional<QList<Collection>>> fetching = fetch();
    const std::optional<QList<Collection>> collections = co_await std::move(fetching);
    if (model)
        model->m_collections->setCollections(collections.value_or(QList<Collection>()));
}

// MARK: The upload run

void TrimSheetModel::upload()
{
    const QString name = TextTrim::spacesAndTabs(m_details->name());
    if (name.isEmpty() || m_actions->isWorking() || m_step != Step::Details || !m_file || !m_ports.upload)
        return;
    m_details->setName(name);
    m_actions->setIsWorking(true);
    m_actions->setError({});
    MotionUploadJob::Request request;
    request.recording = m_file;
    request.start = MediaTools::mediaTime(m_clip->start());
    request.end = MediaTools::mediaTime(m_clip->end());
    request.cover = m_clip->cover();
    request.details = m_details->details();
    request.collections = m_collections->chosenInOrder();
    request.mode = m_recording.mode;
    request.stage = m_uploading->stage();
    m_job = MotionUploadJob::create(m_ports, request);
    connect(m_job, &MotionUploadJob::exported, this, &TrimSheetModel::uploadExported);
    connect(m_job, &MotionUploadJob::exportFailed, this, &TrimSheetModel::uploadExportFailed);
    connect(m_job, &MotionUploadJob::stageChanged, m_uploading, &TrimUploadProgress::setStage);
    connect(m_job, &MotionUploadJob::succeeded, this, &TrimSheetModel::uploadSucceeded);
    connect(m_job, &MotionUploadJob::failed, this, &TrimSheetModel::uploadFailed);
    m_job->start();
}

void TrimSheetModel::uploadExported()
{
    setStep(Step::Uploading);
    m_outcome->setKind(TrimOutcome::Kind::Uploading);
    if (m_disappeared || !m_ports.player)
        return;
    seek(m_clip->start());
    m_ports.player->play();
    m_playhead->setIsPlaying(true);
}

void TrimSheetModel::uploadExportFailed(const QString &message)
{
    m_actions->setError(message);
    m_actions->setIsWorking(false);
}

void TrimSheetModel::uploadSucceeded(const MotionUploadResult &result)
{
    m_outcome->setKind(TrimOutcome::Kind::Uploaded);
    if (!m_disappeared)
        pausePlayer();
    showDone(result);
    m_actions->setIsWorking(false);
}

void TrimSheetModel::uploadFailed(const QString &message)
{
    if (!m_disappeared)
        pausePlayer();
    m_outcome->setKind(TrimOutcome::Kind::None);
    m_actions->setError(message);
    setStep(Step::Details);
    m_actions->setIsWorking(false);
}
