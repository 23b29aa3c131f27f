#pragma once

#include "PortfolioProject.h"

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <qqmlintegration.h>

#include <functional>
#include <optional>

class AuthManager;
class CloudSyncService;
class LibraryStore;
class SavedSamplesService;

// The capture and upload flow of the app: region screenshots, image imports and the steps that
// turn them into saved designs. The application owns the one instance and links it to the
// stores at its setup.
//
// The flow itself arrives with the capture work. Until then the manager holds its links and
// its state (always idle), turns away captures without a ready session as the flow will, and
// logs the other requests it cannot serve yet.
class CaptureManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the capture manager")
    Q_PROPERTY(CaptureState state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool isIdle READ isIdle NOTIFY stateChanged)

public:
    enum class CaptureState {
        idle,
        selecting,
        choosing,
        noting,
        extracting,
        reviewing,
        saved,
    };
    Q_ENUM(CaptureState)

    static constexpr auto shouldOpenOnboardingNotification = "shouldOpenOnboarding";
    static constexpr auto didSaveSampleNotification = "didSaveSample";

    explicit CaptureManager(QObject *parent = nullptr);
    ~CaptureManager() override;

    CaptureState state() const { return m_state; }
    bool isIdle() const { return m_state == CaptureState::idle; }

    LibraryStore *libraryStore() const;
    void setLibraryStore(LibraryStore *store);
    CloudSyncService *cloudSyncService() const;
    void setCloudSyncService(CloudSyncService *service);
    SavedSamplesService *savedSamplesService() const;
    void setSavedSamplesService(SavedSamplesService *service);
    AuthManager *authManager() const;
    void setAuthManager(AuthManager *manager);

    // Called when an import or capture is to go on in the main window's upload page.
    std::function<void()> presentInLibrary;

    // Starts a region screenshot for `surface` ("file_menu", "hotkey", …).
    Q_INVOKABLE void startCapture(const QString &surface);
    // Lets the user choose one image file and starts the upload flow with it.
    Q_INVOKABLE void importImage(const QString &surface);
    // Regenerates the preference profile through `cloudSync` when it is due.
    void scheduleProfileRegeneration(CloudSyncService *cloudSync);
    // Closes the flow and forgets what the signed-out account chose.
    void resetForSignOut();

    // The collection the next upload starts in; notifies only of a change.
    const std::optional<QUuid> &initialCollectionId() const { return m_initialCollectionId; }
    void setInitialCollectionId(const std::optional<QUuid> &collectionId);
    const std::optional<PortfolioProject> &portfolioProject() const { return m_portfolioProject; }
    // Readies the options of a new upload: its collection and portfolio project. Only while
    // the flow is idle.
    void prepareNewUpload(const std::optional<QUuid> &initialCollectionId,
                          const std::optional<PortfolioProject> &portfolioProject);
    // Ends the flow: back to idle, no project or collection chosen.
    Q_INVOKABLE void closeFlow();

Q_SIGNALS:
    void stateChanged();
    void libraryStoreChanged();
    void cloudSyncServiceChanged();
    void savedSamplesServiceChanged();
    void authManagerChanged();
    void initialCollectionIdChanged();

private:
    bool hasReadySession() const;
    void setState(CaptureState state);

    CaptureState m_state = CaptureState::idle;
    QPointer<LibraryStore> m_libraryStore;
    QPointer<CloudSyncService> m_cloudSyncService;
    QPointer<SavedSamplesService> m_savedSamplesService;
    QPointer<AuthManager> m_authManager;
    std::optional<QUuid> m_initialCollectionId;
    std::optional<PortfolioProject> m_portfolioProject;
};
