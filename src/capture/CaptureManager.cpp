#include "CaptureManager.h"

#include "AuthManager.h"
#include "CloudSyncService.h"
#include "LibraryStore.h"
#include "NotificationCenter.h"
#include "SavedSamplesService.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCapture, "vorla.capture")

CaptureManager::CaptureManager(QObject *parent)
    : QObject(parent)
{
}

CaptureManager::~CaptureManager() = default;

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

bool CaptureManager::hasReadySession() const
{
    return m_authManager && m_authManager->phase() == AuthManager::AuthPhase::ready;
}

void CaptureManager::setState(CaptureState state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void CaptureManager::startCapture(const QString &surface)
{
    if (!hasReadySession()) {
        NotificationCenter::defaultCenter()->post(QLatin1String(shouldOpenOnboardingNotification));
        return;
    }
    qCInfo(lcCapture, "Screen capture (from %s) is not available in this build yet.", qUtf8Printable(surface));
}

void CaptureManager::importImage(const QString &surface)
{
    qCInfo(lcCapture, "Image import (from %s) is not available in this build yet.", qUtf8Printable(surface));
}

void CaptureManager::scheduleProfileRegeneration(CloudSyncService *cloudSync)
{
    Q_UNUSED(cloudSync)
    qCDebug(lcCapture, "Profile regeneration arrives with the capture flow; nothing scheduled.");
}

void CaptureManager::resetForSignOut()
{
    setState(CaptureState::idle);
    m_portfolioProject.reset();
    setInitialCollectionId(std::nullopt);
}

void CaptureManager::setInitialCollectionId(const std::optional<QUuid> &collectionId)
{
    if (m_initialCollectionId == collectionId)
        return;
    m_initialCollectionId = collectionId;
    Q_EMIT initialCollectionIdChanged();
}

void CaptureManager::prepareNewUpload(const std::optional<QUuid> &initialCollectionId,
                                      const std::optional<PortfolioProject> &portfolioProject)
{
    if (m_state != CaptureState::idle)
        return;
    setInitialCollectionId(initialCollectionId);
    m_portfolioProject = portfolioProject;
}

void CaptureManager::closeFlow()
{
    setState(CaptureState::idle);
    m_portfolioProject.reset();
}
