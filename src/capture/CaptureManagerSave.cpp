// The review step and the save of a reviewed capture.
#include "CaptureManager.h"

#include "AuthManager.h"
#include "CaptureLog.h"
#include "CloudSyncService.h"
#include "CollectionService.h"
#include "LibraryNotifications.h"
#include "LibraryStore.h"
#include "NotificationCenter.h"
#include "SampleCategory.h"
#include "UserDefaults.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QtConcurrent>

// One save attempt: what it saves and for whom, fixed when it starts.
struct CaptureManager::SaveRun
{
    QUuid owner;
    std::shared_ptr<UploadCommit> commit;
    QImage screenshot;
    Review review;
    QList<QUuid> collectionIds;
    SkillExport exporter;
    QByteArray png;
    Sample sample;
};

namespace {

const QString defaultSamplesPrivateKey = QStringLiteral("defaultSamplesPrivate");

Sample sampleFor(const CaptureManager::Review &review, const QUuid &id, const QDateTime &now)
{
    Sample sample;
    sample.id = id;
    sample.name = review.name;
    sample.categoryName = review.category;
    sample.platform = review.tokens.suggestedPlatform;
    sample.platformConfidence = review.tokens.platformConfidence;
    const auto tokens = review.tokens.encode();
    sample.tokensData = tokens ? QJsonDocument(*tokens).toJson(QJsonDocument::Compact) : QByteArray();
    sample.createdAt = now;
    sample.updatedAt = now;
    sample.isPublic = review.isPublic;
    sample.note = review.note;
    if (!review.tags.isEmpty())
        sample.tagsRaw = review.tags.join(QStringLiteral(", "));
    sample.projectID = review.projectID;
    return sample;
}

} // namespace

QByteArray CaptureManager::pngData(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

QString CaptureManager::imagePreparationFailedMessage()
{
    return QStringLiteral("This image couldn’t be prepared. Choose another image and try again.");
}

QString CaptureManager::saveFailedMessage()
{
    return QStringLiteral("Couldn’t save this upload. Your image and edits are still here. Please try again.");
}

QString CaptureManager::collectionsFailedMessage()
{
    return QStringLiteral("Saved to your library, but the collections couldn’t be updated. Retry Save to finish "
                          "without creating a duplicate.");
}

// MARK: Review

void CaptureManager::showReview(const DesignTokens &tokens)
{
    if (m_state != CaptureState::extracting)
        return;
    Review review;
    review.name = tokens.suggestedName ? *tokens.suggestedName : m_batchFileNameHint.value_or(QString());
    review.category = SampleCategory::normalizedName(m_preselectedCategoryName ? m_preselectedCategoryName
                                                                                : tokens.suggestedCategory);
    setPreselectedCategoryName(std::nullopt);
    review.tokens = tokens;
    review.note = m_extractingNote;
    review.tags = tokens.suggestedTags;
    review.tags.removeDuplicates(); // keeps the first of each
    review.projectID = m_activeProjectID;
    review.isPublic = reviewStartsPublic();
    setBatchFileNameHint(std::nullopt);
    setReviewing(m_screenshot, review);
}

bool CaptureManager::reviewStartsPublic() const
{
    if (m_defaults->boolValue(defaultSamplesPrivateKey, false))
        return false;
    if (m_uploadType == UploadType::portfolio)
        return m_selectedPortfolioProject && m_selectedPortfolioProject->isPublic;
    return true;
}

// MARK: Save

void CaptureManager::saveReviewedCapture()
{
    saveCapture(skillExport); // the outcome shows in the state and the error sentence
}

QCoro::Task<bool> CaptureManager::saveCapture(SkillExport exporter, CloudSyncService *syncService)
{
    if (m_isSavingCapture || m_state != CaptureState::reviewing)
        co_return false;
    const std::optional<QUuid> owner = signedInUserId();
    if (!owner)
        co_return false;
    const QPointer<CloudSyncService> sync(syncService ? syncService : m_cloudSyncService.data());
    if (!sync)
        co_return false;
    if (m_screenshot.isNull()) {
        setCaptureSaveError(imagePreparationFailedMessage());
        co_return false;
    }

    auto run = std::make_shared<SaveRun>(
        SaveRun{*owner, m_uploadCommit, m_screenshot, m_review, m_selectedCollectionIdsForSave.values(),
                std::move(exporter), {}, {}});
    m_runningSave = run.get();
    setIsSavingCapture(true);
    setCaptureSaveError(std::nullopt);

    const QPointer<CaptureManager> self(this);
    // The run ends on every way out, after its outcome is shown.
    const auto ended = qScopeGuard([self, run] {
        if (self)
            self->endSaveRun(*run);
    });
    const QImage image = run->screenshot;
    QFuture<QByteArray> encoding = QtConcurrent::run([image] { return pngData(image); });
    run->png = co_await encoding;
    if (!self)
        co_return false;
    if (!isCurrent(*run))
        co_return false;
    if (run->png.isEmpty()) {
        setCaptureSaveError(imagePreparationFailedMessage());
        co_return false;
    }
    run->sample = sampleFor(run->review, run->commit->referenceID(), m_clock->now());

    if (!run->commit->beginSave())
        co_return false; // another save holds this upload and reports its own outcome
    const bool stored = co_await storeReviewedSample(self, sync, run);
    run->commit->endSave();
    if (!self)
        co_return false;
    if (!isCurrent(*run))
        co_return false;
    if (!stored) {
        failSave(*run);
        co_return false;
    }
    completeSave(*run);
    co_return true;
}

bool CaptureManager::isCurrent(const SaveRun &run) const
{
    return m_uploadCommit == run.commit && isSignedInAs(run.owner);
}

QCoro::Task<bool> CaptureManager::storeReviewedSample(QPointer<CaptureManager> self, QPointer<CloudSyncService> sync,
                                                      std::shared_ptr<SaveRun> run)
{
    if (!self || !sync || !self->isSignedInAs(run->owner))
        co_return false;
    const Sample sample = run->sample;
    const QByteArray png = run->png;
    const std::expected<Sample, CloudSyncFailure> uploaded = co_await sync->uploadSample(sample, png);
    if (!uploaded) {
        qCWarning(lcCapture, "A capture could not be stored: %s", qUtf8Printable(uploaded.error().message()));
        co_return false;
    }
    run->commit->markReferenceSaved();
    if (!self || !self->isSignedInAs(run->owner))
        co_return false;

    CollectionService *collections = self->collectionService();
    const QUuid sampleID = sample.id;
    const QList<QUuid> collectionIds = run->collectionIds;
    const std::expected<void, LibraryFailure> added = co_await collections->addSampleToCollections(sampleID, collectionIds);
    if (!added)
        qCWarning(lcCapture, "A stored capture could not be added to its collections: %s",
                  qUtf8Printable(added.error().message()));
    co_return added.has_value();
}

void CaptureManager::failSave(const SaveRun &run)
{
    const bool stored = run.commit->referenceWasSaved();
    logUploadFlowSaved(stored);
    setCaptureSaveError(stored ? collectionsFailedMessage() : saveFailedMessage());
}

void CaptureManager::completeSave(const SaveRun &run)
{
    if (run.exporter && m_libraryStore)
        startSkillExport(run);
    const QString username = m_authManager ? m_authManager->username() : QString();
    const std::optional<QUrl> shareURL
        = run.review.isPublic && !username.isEmpty() ? makeShareURL(username, run.sample.id) : std::nullopt;
    logUploadFlowSaved(true);
    setSaved(run.screenshot, Saved{run.review.name, run.sample.id, shareURL});
    m_notifications->post(LibraryNotifications::didSaveSample, QVariant::fromValue(run.sample.id));
    m_notifications->post(LibraryNotifications::libraryCollectionsDidChange);
    setInitialCollectionId(std::nullopt);
    setSelectedCollectionIdsForSave({});
}

void CaptureManager::endSaveRun(const SaveRun &run)
{
    // A save overtaken by a reset leaves the flag to whatever runs now.
    if (m_runningSave != &run)
        return;
    m_runningSave = nullptr;
    setIsSavingCapture(false);
}

void CaptureManager::startSkillExport(const SaveRun &run)
{
    SkillExportRequest request;
    request.samples = m_libraryStore->activeSamples();
    if (const std::optional<VorlaProfile> &profile = m_libraryStore->vorlaProfile())
        request.profileText = profile->profileText;
    request.projects = m_libraryStore->projects();
    request.savedSample = run.sample;
    request.savedImagePNG = run.png;
    // Runs once the save has finished; nothing waits for it or hears of its outcome.
    QMetaObject::invokeMethod(
        this,
        [this, exporter = run.exporter, request = std::move(request), owner = run.owner]() mutable {
            if (!isSignedInAs(owner))
                return;
            request.config = VorlaExportConfig::fromUserDefaults(*m_defaults);
            exporter(std::move(request));
        },
        Qt::QueuedConnection);
}
