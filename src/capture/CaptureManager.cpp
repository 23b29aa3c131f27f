#include "CaptureManager.h"

#include "AlertPresenter.h"
#include "AuthManager.h"
#include "CaptureLog.h"
#include "CaptureOverlayPanel.h"
#include "CloudSyncService.h"
#include "CollectionService.h"
#include "DisplayFreezer.h"
#include "ImageFileChooser.h"
#include "LibraryStore.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "SavedSamplesService.h"
#include "UserDefaults.h"

#include <QGuiApplication>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QWindow>

CaptureManager::CaptureManager(QObject *parent)
    : CaptureManager(*Clock::system(), *UserDefaults::standard(), *NotificationCenter::defaultCenter(), parent)
{
}

CaptureManager::CaptureManager(Clock &clock, UserDefaults &defaults, NotificationCenter &notifications,
                               QObject *parent)
    : QObject(parent)
    , m_clock(&clock)
    , m_defaults(&defaults)
    , m_notifications(&notifications)
    , m_uploadCommit(std::make_shared<UploadCommit>())
    , m_captureAttemptID(QUuid::createUuid())
    , m_uploadVia(QStringLiteral("macos_upload"))
    , m_alerts(new AlertPresenter(this))
{
}

CaptureManager::~CaptureManager()
{
    // The windows go before the engine that built them.
    for (const QPointer<QWindow> &window : std::as_const(m_overlayWindows)) {
        if (!m_keptPanels.contains(window.data()))
            delete window.data();
    }
    for (const QPointer<CaptureOverlayPanel> &panel : std::as_const(m_keptPanels))
        delete panel.data();
    delete m_flowWindow.data();
    delete m_alertWindow.data();
    delete m_confirmationWindow.data();
    delete m_imageChooser;
    delete m_defaultOverlayView;
}

// MARK: The flow's step

void CaptureManager::enterState(CaptureState state, Payload payload)
{
    const bool stepChanged = m_state != state;
    const bool imageChanged = m_screenshot.cacheKey() != payload.screenshot.cacheKey();
    const bool payloadDiffers = m_extractingNote != payload.note || m_review != payload.review
                                || m_saved != payload.saved;
    m_state = state;
    m_screenshot = std::move(payload.screenshot);
    m_extractingNote = std::move(payload.note);
    m_review = std::move(payload.review);
    m_saved = std::move(payload.saved);
    if (stepChanged)
        Q_EMIT stateChanged();
    if (imageChanged)
        Q_EMIT screenshotChanged();
    if (payloadDiffers)
        Q_EMIT payloadChanged();
}

QString CaptureManager::stateName() const
{
    return QLatin1String(QMetaEnum::fromType<CaptureState>().valueToKey(int(m_state)));
}

void CaptureManager::setState(CaptureState state, const QImage &screenshot)
{
    const bool carriesImage = state != CaptureState::idle && state != CaptureState::selecting;
    enterState(state, Payload{carriesImage ? screenshot : QImage(), {}, {}, {}});
}

void CaptureManager::setExtracting(const QImage &screenshot, const std::optional<QString> &note)
{
    enterState(CaptureState::extracting, Payload{screenshot, note, {}, {}});
}

void CaptureManager::setReviewing(const QImage &screenshot, const Review &review)
{
    enterState(CaptureState::reviewing, Payload{screenshot, {}, review, {}});
}

void CaptureManager::setSaved(const QImage &screenshot, const Saved &saved)
{
    enterState(CaptureState::saved, Payload{screenshot, {}, {}, saved});
}

void CaptureManager::updateReview(const Review &review)
{
    if (m_state == CaptureState::reviewing)
        m_review = review;
}

// MARK: Upload options and flags

void CaptureManager::setUploadType(UploadType type)
{
    if (m_uploadType == type)
        return;
    m_uploadType = type;
    Q_EMIT uploadTypeChanged();
}

void CaptureManager::setSelectedPortfolioProject(const std::optional<PortfolioProject> &project)
{
    m_selectedPortfolioProject = project;
    Q_EMIT selectedPortfolioProjectChanged();
}

void CaptureManager::setActiveProjectID(const std::optional<QUuid> &id)
{
    if (m_activeProjectID == id)
        return;
    m_activeProjectID = id;
    Q_EMIT activeProjectIDChanged();
}

void CaptureManager::setPreselectedCategoryName(const std::optional<QString> &name)
{
    if (m_preselectedCategoryName == name)
        return;
    m_preselectedCategoryName = name;
    Q_EMIT preselectedCategoryNameChanged();
}

void CaptureManager::setInitialCollectionId(const std::optional<QUuid> &id)
{
    if (m_initialCollectionId == id)
        return;
    m_initialCollectionId = id;
    Q_EMIT initialCollectionIdChanged();
}

void CaptureManager::setSelectedCollectionIdsForSave(const QSet<QUuid> &ids)
{
    if (m_selectedCollectionIdsForSave == ids)
        return;
    m_selectedCollectionIdsForSave = ids;
    Q_EMIT selectedCollectionIdsForSaveChanged();
}

void CaptureManager::setUploadVia(const QString &via)
{
    if (m_uploadVia == via)
        return;
    m_uploadVia = via;
    Q_EMIT uploadViaChanged();
}

void CaptureManager::setExtractionError(const std::optional<QString> &message)
{
    if (m_extractionError == message)
        return;
    m_extractionError = message;
    Q_EMIT extractionErrorChanged();
}

void CaptureManager::setCaptureSaveError(const std::optional<QString> &message)
{
    if (m_captureSaveError == message)
        return;
    m_captureSaveError = message;
    Q_EMIT captureSaveErrorChanged();
}

void CaptureManager::setIsSavingCapture(bool saving)
{
    if (m_isSavingCapture == saving)
        return;
    m_isSavingCapture = saving;
    Q_EMIT isSavingCaptureChanged();
}

void CaptureManager::setIsAutoRegenerating(bool running)
{
    if (m_isAutoRegenerating == running)
        return;
    m_isAutoRegenerating = running;
    Q_EMIT isAutoRegeneratingChanged();
}

void CaptureManager::renewUploadCommit()
{
    m_uploadCommit = std::make_shared<UploadCommit>();
    Q_EMIT uploadCommitChanged();
}

std::optional<QUuid> CaptureManager::beginExtraction()
{
    const std::optional<QUuid> id = m_extractionGate.begin();
    if (id)
        Q_EMIT extractionGateChanged();
    return id;
}

void CaptureManager::finishExtraction(const QUuid &requestID)
{
    m_extractionGate.finish(requestID);
    Q_EMIT extractionGateChanged();
}

void CaptureManager::resetExtractionGate()
{
    m_extractionGate.requestID.reset();
    Q_EMIT extractionGateChanged();
}

void CaptureManager::renewCaptureAttempt()
{
    m_captureAttemptID = QUuid::createUuid();
    Q_EMIT captureAttemptIDChanged();
}

void CaptureManager::setCaptureRect(const QRectF &rect)
{
    if (m_captureRect == rect)
        return;
    m_captureRect = rect;
    Q_EMIT captureRectChanged();
}

void CaptureManager::setBatchQueue(const QList<QUrl> &queue)
{
    if (m_batchQueue == queue)
        return;
    m_batchQueue = queue;
    Q_EMIT batchQueueChanged();
}

void CaptureManager::setBatchProgress(int progress)
{
    if (m_batchProgress == progress)
        return;
    m_batchProgress = progress;
    Q_EMIT batchProgressChanged();
}

void CaptureManager::setBatchTotal(int total)
{
    if (m_batchTotal == total)
        return;
    m_batchTotal = total;
    Q_EMIT batchTotalChanged();
}

void CaptureManager::setBatchFileNameHint(const std::optional<QString> &hint)
{
    if (m_batchFileNameHint == hint)
        return;
    m_batchFileNameHint = hint;
    Q_EMIT batchFileNameHintChanged();
}

QList<QWindow *> CaptureManager::overlayWindows() const
{
    QList<QWindow *> windows;
    for (const QPointer<QWindow> &window : m_overlayWindows) {
        if (window)
            windows.append(window);
    }
    return windows;
}

void CaptureManager::setOverlayWindows(const QList<QWindow *> &windows)
{
    if (overlayWindows() == windows)
        return;
    m_overlayWindows.clear();
    for (QWindow *window : windows)
        m_overlayWindows.append(window);
    Q_EMIT overlayWindowsChanged();
}

QWindow *CaptureManager::flowWindow() const
{
    return m_flowWindow;
}

void CaptureManager::setFlowWindow(QWindow *window)
{
    if (m_flowWindow == window)
        return;
    m_flowWindow = window;
    Q_EMIT flowWindowChanged();
}

// MARK: Links

LibraryStore *CaptureManager::libraryStore() const
{
    return m_libraryStore;
}

CloudSyncService *CaptureManager::cloudSyncService() const
{
    return m_cloudSyncService;
}

SavedSamplesService *CaptureManager::savedSamplesService() const
{
    return m_savedSamplesService;
}

AuthManager *CaptureManager::authManager() const
{
    return m_authManager;
}

CollectionService *CaptureManager::collectionService() const
{
    return m_collectionService ? m_collectionService.data() : &CollectionService::shared();
}

void CaptureManager::setLibraryStore(LibraryStore *store)
{
    if (m_libraryStore == store)
        return;
    m_libraryStore = store;
    Q_EMIT libraryStoreChanged();
}

void CaptureManager::setCloudSyncService(CloudSyncService *service)
{
    if (m_cloudSyncService == service)
        return;
    m_cloudSyncService = service;
    Q_EMIT cloudSyncServiceChanged();
}

void CaptureManager::setSavedSamplesService(SavedSamplesService *service)
{
    if (m_savedSamplesService == service)
        return;
    m_savedSamplesService = service;
    Q_EMIT savedSamplesServiceChanged();
}

void CaptureManager::setAuthManager(AuthManager *manager)
{
    if (m_authManager == manager)
        return;
    m_authManager = manager;
    Q_EMIT authManagerChanged();
}

void CaptureManager::setCollectionService(CollectionService *service)
{
    if (m_collectionService == service)
        return;
    m_collectionService = service;
    Q_EMIT collectionServiceChanged();
}

bool CaptureManager::hasReadySession() const
{
    return m_authManager && m_authManager->phase() == AuthManager::AuthPhase::ready;
}

std::optional<QUuid> CaptureManager::signedInUserId() const
{
    if (!m_authManager)
        return std::nullopt;
    const std::optional<AuthUser> user = m_authManager->currentUser();
    const QUuid id = user ? QUuid::fromString(user->id) : QUuid();
    if (id.isNull())
        return std::nullopt;
    return id;
}

bool CaptureManager::isSignedInAs(const QUuid &owner) const
{
    return signedInUserId() == owner;
}

// MARK: Operations

void CaptureManager::prepareNewUpload(const std::optional<QUuid> &collectionId,
                                      const std::optional<PortfolioProject> &project)
{
    if (m_state != CaptureState::idle || m_isSavingCapture)
        return;
    renewUploadCommit();
    setInitialCollectionId(collectionId);
    setSelectedCollectionIdsForSave(collectionId ? QSet<QUuid>{*collectionId} : QSet<QUuid>());
    setSelectedPortfolioProject(project);
    setUploadType(project ? UploadType::portfolio : UploadType::inspiration);
    setCaptureSaveError(std::nullopt);
    setExtractionError(std::nullopt);
    resetExtractionGate();
}

void CaptureManager::chooseUploadType(UploadType type)
{
    if (m_state != CaptureState::choosing)
        return;
    setUploadType(type);
    setState(CaptureState::noting, m_screenshot);
}

void CaptureManager::backToChoosing()
{
    if (m_state != CaptureState::noting)
        return;
    setSelectedPortfolioProject(std::nullopt);
    setState(CaptureState::choosing, m_screenshot);
}

void CaptureManager::continueFromNoting(const QString &note)
{
    if (m_state != CaptureState::noting)
        return;
    const QString trimmed = note.trimmed();
    setExtracting(m_screenshot, trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
}

void CaptureManager::analyzeAgain()
{
    if (m_state != CaptureState::reviewing)
        return;
    setExtracting(m_screenshot, m_review.note);
}

void CaptureManager::closeFlow()
{
    if (m_isSavingCapture)
        return;
    renewCaptureAttempt();
    resetExtractionGate();
    setState(CaptureState::idle);
    setUploadType(UploadType::inspiration);
    setSelectedPortfolioProject(std::nullopt);
    setInitialCollectionId(std::nullopt);
    setSelectedCollectionIdsForSave({});
    renewUploadCommit();
    clearBatchQueue();
    closeOverlays();
    closeFlowWindow();
}

void CaptureManager::resetForSignOut()
{
    m_runningSave = nullptr;
    setIsSavingCapture(false);
    closeFlow();
    setExtractionError(std::nullopt);
    setCaptureSaveError(std::nullopt);
    setActiveProjectID(std::nullopt);
    setInitialCollectionId(std::nullopt);
    setSelectedCollectionIdsForSave({});
}

void CaptureManager::closeOverlays()
{
    const QList<QPointer<QWindow>> windows = std::exchange(m_overlayWindows, {});
    for (const QPointer<QWindow> &window : windows) {
        if (!window)
            continue;
        const auto kept = std::find(m_keptPanels.cbegin(), m_keptPanels.cend(), window.data());
        if (kept != m_keptPanels.cend()) {
            (*kept)->retire();
            continue;
        }
        window->hide();
        window->deleteLater();
    }
    if (!windows.isEmpty())
        Q_EMIT overlayWindowsChanged();
}

void CaptureManager::closeFlowWindow()
{
    if (!m_flowWindow)
        return;
    QWindow *window = std::exchange(m_flowWindow, nullptr);
    window->hide();
    window->deleteLater();
    Q_EMIT flowWindowChanged();
}

void CaptureManager::presentCaptureFlow()
{
    if (presentInLibrary)
        presentInLibrary();
    else
        showFlowWindow();
}

void CaptureManager::showSignIn()
{
    const QPointer<CaptureManager> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            const QWindowList windows = QGuiApplication::topLevelWindows();
            const auto onboarding = std::find_if(windows.cbegin(), windows.cend(), [](const QWindow *window) {
                return window->objectName() == QLatin1String(onboardingWindowName);
            });
            if (onboarding == windows.cend()) {
                self->m_notifications->post(LibraryNotifications::shouldOpenOnboarding);
                return;
            }
            (*onboarding)->show();
            (*onboarding)->raise();
            (*onboarding)->requestActivate();
        },
        Qt::QueuedConnection);
}
