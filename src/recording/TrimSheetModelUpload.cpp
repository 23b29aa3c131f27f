// The details and uploading steps: what the user tells about the clip, the collections it goes
// to, and the upload run the sheet follows.
#include "TrimSheetModel.h"

#include "MediaTools.h"
#include "MotionUploadJob.h"
#include "PlayerPort.h"
#include "RecordingFile.h"
#include "TextTrim.h"
#include "UuidText.h"

#include <algorithm>
#include <cmath>

QVariantList TrimSheetModel::collectionItems() const
{
    QVariantList items;
    for (const Collection &collection : m_collections) {
        items.append(QVariantMap{{QStringLiteral("id"), UuidText::lower(collection.id)},
                                 {QStringLiteral("name"), collection.name},
                                 {QStringLiteral("chosen"), m_chosenCollections.contains(collection.id)}});
    }
    return items;
}

void TrimSheetModel::setCollectionChosen(const QString &id, bool chosen)
{
    const QUuid uuid(id);
    if (uuid.isNull() || m_chosenCollections.contains(uuid) == chosen)
        return;
    if (chosen)
        m_chosenCollections.insert(uuid);
    else
        m_chosenCollections.remove(uuid);
    Q_EMIT doneChanged();
}

double TrimSheetModel::clipBoxHeight() const
{
    return std::min(292 / std::max(m_aspect, 0.1), 340.0);
}

double TrimSheetModel::clipBoxWidth() const
{
    return std::max(m_aspect, 0.1) * clipBoxHeight();
}

QCoro::Task<> TrimSheetModel::loadCollections(QPointer<TrimSheetModel> model,
                                              std::function<QCoro::Task<std::optional<QList<Collection>>>()> fetch)
{
    QCoro::Task<std::optional<QList<Collection>>> fetching = fetch();
    const std::optional<QList<Collection>> collections = co_await std::move(fetching);
    if (model)
        model->setCollections(collections.value_or(QList<Collection>()));
}

// MARK: The upload run

void TrimSheetModel::upload()
{
    const QString name = TextTrim::spacesAndTabs(m_details->name());
    if (name.isEmpty() || m_isWorking || m_step != Step::details || !m_file || !m_ports.upload)
        return;
    m_details->setName(name);
    setIsWorking(true);
    setError({});
    MotionUploadJob::Request request;
    request.recording = m_file;
    request.start = MediaTools::mediaTime(m_start);
    request.end = MediaTools::mediaTime(m_end);
    request.cover = m_cover;
    request.details = m_details->details();
    // The chosen collections in the order the list shows them.
    for (const Collection &collection : std::as_const(m_collections)) {
        if (m_chosenCollections.contains(collection.id))
            request.collections.append(collection.id);
    }
    for (const QUuid &id : std::as_const(m_chosenCollections)) {
        if (!request.collections.contains(id))
            request.collections.append(id);
    }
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
    setStep(Step::uploading);
    setOutcome(QStringLiteral("uploading"));
    if (m_disappeared || !m_ports.player)
        return;
    seek(m_start);
    m_ports.player->play();
    m_playhead->setIsPlaying(true);
}

void TrimSheetModel::uploadExportFailed(const QString &message)
{
    setError(message);
    setIsWorking(false);
}

void TrimSheetModel::uploadSucceeded(const MotionUploadResult &result)
{
    setOutcome(QStringLiteral("uploaded"));
    if (!m_disappeared)
        pausePlayer();
    showDone(result);
    setIsWorking(false);
}

void TrimSheetModel::uploadFailed(const QString &message)
{
    if (!m_disappeared)
        pausePlayer();
    setOutcome({});
    setError(message);
    setStep(Step::details);
    setIsWorking(false);
}
