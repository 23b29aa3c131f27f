// Images from files, the clipboard or a drop: one chosen file, one image in memory, and a
// batch of files and folders taken one item at a time.
#include "CaptureManager.h"

#include "AlertPresenter.h"
#include "Analytics.h"
#include "BatchImportList.h"
#include "ImageFileChooser.h"
#include "ImageFileLoader.h"

#include <QFileInfo>
#include <QScopeGuard>

void CaptureManager::importImage(const QString &surface)
{
    if (!hasReadySession()) {
        showSignIn();
        return;
    }
    runImport(QPointer<CaptureManager>(this), surface); // the outcome shows in the state
}

QCoro::Task<> CaptureManager::runImport(QPointer<CaptureManager> self, QString surface)
{
    QCoro::Task<std::optional<QUrl>> choosing = self->imageChooser()->choose();
    const std::optional<QUrl> file = co_await std::move(choosing);
    if (!self || !file)
        co_return;
    QCoro::Task<std::expected<QImage, ImageDecodeError>> loading = ImageFileLoader::loadAsync(*file);
    const std::expected<QImage, ImageDecodeError> image = co_await std::move(loading);
    if (!self)
        co_return;
    if (!image) {
        // A file that is no image ends the import without a word; one too large to open says so.
        if (image.error() == ImageDecodeError::TooLarge) {
            informTooLarge(self);
        }
        co_return;
    }
    if (!self->hasReadySession())
        co_return;
    Analytics::track(AnalyticsEvent::sampleImported, {{QStringLiteral("surface"), surface}});
    self->prepareNewUpload(std::nullopt, std::nullopt);
    self->setUploadVia(QStringLiteral("macos_file"));
    self->startUploadFlow(*image);
    self->presentCaptureFlow();
}

QCoro::Task<> CaptureManager::informTooLarge(QPointer<CaptureManager> self)
{
    self->showAlertWindow();
    QCoro::Task<> informing = self->m_alerts->inform(message(ImageDecodeError::TooLarge), QString());
    co_await std::move(informing);
}

void CaptureManager::startUploadFlow(const QImage &image, const QString &via)
{
    if (!hasReadySession()) {
        showSignIn();
        return;
    }
    // A flow needs its image: a paste or drop that gave none starts nothing.
    if (image.isNull())
        return;
    if (!via.isEmpty())
        setUploadVia(via);
    Analytics::track(AnalyticsEvent::uploadFlowStarted,
                     {{QStringLiteral("media"), QStringLiteral("image")}, {QStringLiteral("via"), m_uploadVia}});
    renewUploadCommit();
    setCaptureSaveError(std::nullopt);
    setExtractionError(std::nullopt);
    resetExtractionGate();
    setSelectedCollectionIdsForSave(m_initialCollectionId ? QSet<QUuid>{*m_initialCollectionId} : QSet<QUuid>());
    const bool ownWork = m_selectedPortfolioProject.has_value();
    setUploadType(ownWork ? UploadType::portfolio : UploadType::inspiration);
    setState(ownWork ? CaptureState::noting : CaptureState::choosing, image);
    setCaptureRect({});
}

void CaptureManager::startBatchImport(const QList<QUrl> &urls)
{
    if (!hasReadySession()) {
        showSignIn();
        return;
    }
    runBatchImport(QPointer<CaptureManager>(this), urls); // the outcome shows in the state and the batch properties
}

QCoro::Task<> CaptureManager::runBatchImport(QPointer<CaptureManager> self, QList<QUrl> urls)
{
    // Folders are read off the GUI thread.
    QCoro::Task<QList<QUrl>> listing = BatchImportList::itemsAsync(urls);
    const QList<QUrl> items = co_await std::move(listing);
    if (!self || items.isEmpty() || !self->hasReadySession())
        co_return;
    self->setUploadVia(QStringLiteral("macos_batch"));
    Analytics::track(AnalyticsEvent::uploadFlowStarted, {{QStringLiteral("media"), QStringLiteral("image")},
                                                         {QStringLiteral("via"), self->m_uploadVia},
                                                         {QStringLiteral("image_count"), int(items.size())}});
    ++self->m_batchGeneration;
    self->m_isLoadingBatchItem = false;
    self->setBatchQueue(items);
    self->setBatchProgress(0);
    self->setBatchTotal(int(items.size()));
    self->processNextBatchItem();
    self->presentCaptureFlow();
}

void CaptureManager::processNextBatchItem()
{
    // One item loads at a time; a second call while it loads would start two items at once.
    if (m_isLoadingBatchItem || m_batchQueue.isEmpty())
        return;
    loadNextBatchItem(QPointer<CaptureManager>(this), m_batchGeneration); // the outcome shows in the state and the batch properties
}

QCoro::Task<> CaptureManager::loadNextBatchItem(QPointer<CaptureManager> self, quint64 batch)
{
    self->m_isLoadingBatchItem = true;
    // Cleared on every way out while this batch is current; a new batch or a closed flow has
    // cleared it already.
    const auto loaded = qScopeGuard([self, batch] {
        if (self && self->m_batchGeneration == batch)
            self->m_isLoadingBatchItem = false;
    });
    while (!self->m_batchQueue.isEmpty()) {
        QList<QUrl> queue = self->m_batchQueue;
        const QUrl url = queue.takeFirst();
        self->setBatchQueue(queue);
        QCoro::Task<std::expected<QImage, ImageDecodeError>> loading = ImageFileLoader::loadAsync(url);
        const std::expected<QImage, ImageDecodeError> image = co_await std::move(loading);
        // Closing the flow, signing out or a new batch ends this one.
        if (!self || self->m_batchGeneration != batch)
            co_return;
        if (image) {
            self->startBatchItem(url, *image);
            co_return;
        }
        self->setBatchProgress(self->m_batchProgress + 1);
    }
}

void CaptureManager::startBatchItem(const QUrl &url, const QImage &image)
{
    setBatchFileNameHint(QFileInfo(url.path()).completeBaseName());
    // Each item is an upload of its own: a save must never write over the previous item's row.
    renewUploadCommit();
    setCaptureSaveError(std::nullopt);
    setExtractionError(std::nullopt);
    resetExtractionGate();
    setExtracting(image, std::nullopt);
}

void CaptureManager::clearBatchQueue()
{
    ++m_batchGeneration;
    m_isLoadingBatchItem = false;
    setBatchQueue({});
    setBatchFileNameHint(std::nullopt);
}
