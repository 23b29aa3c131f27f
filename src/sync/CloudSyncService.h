#pragma once

#include "CloudSyncFailure.h"
#include "CloudSyncState.h"
#include "CloudSyncUIState.h"
#include "DesignTokens.h"
#include "LibraryStore.h"
#include "NetworkPathMonitor.h"
#include "PendingGeneratedProfile.h"
#include "ProfileGenerationGate.h"
#include "Project.h"
#include "Sample.h"
#include "TaskHandle.h"
#include "VorlaProfile.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <qqmlintegration.h>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

class BackendClient;
class Clock;


class NotificationCenter;
class UserDefaults;

// Keeps the signed-in user's library in step with the backend. Lives on the GUI thread.
//
// startSync() fills a LibraryStore with the server's rows (a sync run), then keeps it current:
// a run every 60 s, and an unforced refresh 2 s after the last change on the realtime feed.
// Unforced refreshes are at least 5 s apart. stopSync() and the destructor stop every task.
//
// Every write reads the signed-in user from the backend client before it starts and again after
// each of its requests; when nobody is signed in, or another account is, it fails with
// CloudSyncError::notSignedIn, sends nothing further and leaves the library alone. The library
// follows the backend write, never the other way round.
class CloudSyncService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the cloud sync service")
    Q_PROPERTY(bool isGeneratingProfile READ isGeneratingProfile NOTIFY profileGenerationGateChanged)
    Q_PROPERTY(bool isSyncing READ isSyncing NOTIFY syncUIStateChanged)
    Q_PROPERTY(QString syncErrorMessage READ syncErrorMessage NOTIFY syncUIStateChanged)
    Q_PROPERTY(bool accountPresent READ accountPresent NOTIFY accountPresentChanged)
    Q_PROPERTY(QDateTime lastSyncedAt READ lastSyncedAtValue NOTIFY lastSyncedAtChanged)
    Q_PROPERTY(QString preferenceSyncError READ preferenceSyncErrorText NOTIFY preferenceSyncErrorChanged)
    Q_PROPERTY(bool isNetworkReachable READ isNetworkReachable NOTIFY isNetworkReachableChanged)

public:
    using WriteResult = std::expected<void, CloudSyncFailure>;
    // Starts the analysis engine's token backfill for freshly synced samples (without waiting).
    using TokenBackfillStarter = std::function<void(const QList<Sample> &)>;
    using NetworkPathMonitorFactory = std::function<std::unique_ptr<NetworkPathMonitor>()>;

    static constexpr auto periodicInterval = std::chrono::seconds(60);
    static constexpr auto realtimeDebounce = std::chrono::seconds(2);
    static constexpr auto automaticRefreshSpacing = std::chrono::seconds(5);
    static constexpr auto antiSlopPushDelay = std::chrono::milliseconds(500);
    static constexpr int pageSize = 500;

    static inline const QString storageBucket = QStringLiteral("screenshots");

    // On the process-wide backend client, the system clock and the standard user defaults.
    explicit CloudSyncService(QObject *parent = nullptr);
    CloudSyncService(BackendClient &client, Clock &clock, UserDefaults &defaults,
                     NotificationCenter &notifications, QObject *parent = nullptr);
    ~CloudSyncService() override;

    BackendClient &client() const { return *m_client; }

    // Lifecycle.
    const CloudSyncState &state() const { return m_state; }
    const CloudSyncUIState &syncUIState() const { return m_syncUIState; }
    void setSyncUIState(const CloudSyncUIState &state);
    bool accountPresent() const { return m_accountPresent; }
    const std::optional<QDateTime> &lastSyncedAt() const { return m_lastSyncedAt; }
    const std::optional<QDateTime> &lastAutomaticRefreshAt() const { return m_lastAutomaticRefreshAt; }
    QUuid syncGeneration() const { return m_syncGeneration; }
    QUuid activeFetchID() const { return m_activeFetchID; }
    bool isNetworkReachable() const { return m_isNetworkReachable; }
    bool isSyncing() const { return m_syncUIState.kind == CloudSyncUIState::syncing; }
    QString syncErrorMessage() const { return m_syncUIState.message; }
    QDateTime lastSyncedAtValue() const { return m_lastSyncedAt.value_or(QDateTime()); }
    const TaskHandle &syncTask() const { return m_syncTask; }

    // Checks who is signed in; a user returning after none restarts sync on the held library.
    // Then reconciles the anti-slop preference with that user's account.
    QCoro::Task<> refreshAccountState();
    void startSync(LibraryStore *store);
    void stopSync();
    // Starts a new sync run. Unforced: not while one runs, and not within 5 s of the last
    // admitted unforced refresh.
    Q_INVOKABLE void refresh(bool force);
    void startNetworkMonitoring();
    // Removes the file a former version kept its unsent changes in; errors are ignored.
    static void removeLegacyOfflineQueue();
    // "user-data-" and the first 8 characters of the upper-case user id.
    static QString realtimeChannelName(const QUuid &userId);

    // One sync run: fetches samples, projects and the newest profile and, if the run is still
    // the current one, replaces the library's with them. Never fails; a failure is reported in
    // the state and the library's error.
    QCoro::Task<> performSync(CancelToken token = {});

    // Anti-slop preference.
    static inline const QString antiSlopEnabledKey = QStringLiteral("antiSlopEnabled");
    static inline const QString antiSlopReconciledKey = QStringLiteral("antiSlopCloudReconciled");
    static QString pendingAntiSlopKey(const QUuid &userId);
    static QString preferenceSyncErrorMessage();
    const std::optional<QString> &preferenceSyncError() const { return m_preferenceSyncError; }
    QString preferenceSyncErrorText() const { return m_preferenceSyncError.value_or(QString()); }
    QCoro::Task<> reconcileAntiSlopPreference();
    void applyRemoteAntiSlop(std::optional<bool> accountValue);
    Q_INVOKABLE void pushAntiSlopPreference(bool value);
    Q_INVOKABLE void resumePendingAntiSlopPush();

    // Seams for the parts that come from elsewhere.
    void setTokenBackfillStarter(TokenBackfillStarter starter) { m_tokenBackfill = std::move(starter); }
    void setNetworkPathMonitorFactory(NetworkPathMonitorFactory factory) { m_monitorFactory = std::move(factory); }
    NetworkPathMonitor *networkMonitor() const { return m_networkMonitor.get(); }

    // The library that writes and sync runs keep in line; held weakly.
    LibraryStore *libraryStore() const { return m_libraryStore; }
    void setLibraryStore(LibraryStore *store);

    // "<lower user id>/<lower sample id>.png"
    static QString screenshotPath(const QUuid &userId, const QUuid &sampleId);

    // Stores the PNG in the "screenshots" bucket, then the sample's row; returns the stored
    // sample (new screenshot path and updatedAt), which the library now holds first.
    QCoro::Task<std::expected<Sample, CloudSyncFailure>> uploadSample(Sample sample, QByteArray png);
    // Sends only the editable fields that differ from `previous`; nothing when none does.
    QCoro::Task<WriteResult> updateSample(Sample edited, Sample previous);
    // Replaces the sample's tokens and colours, for `expectedUserId` only.
    QCoro::Task<WriteResult> updateSampleTokens(DesignTokens tokens, QUuid sampleId, QUuid expectedUserId);
    // Deletes the row, then the screenshot (a failed removal of the screenshot is ignored).
    QCoro::Task<WriteResult> deleteSample(QUuid sampleId);

    // Store the profile / project with updatedAt = now, then put it into the library.
    QCoro::Task<WriteResult> uploadProfile(VorlaProfile profile);
    QCoro::Task<WriteResult> uploadProject(Project project);

    // Lets one profile generation run at a time. Callers begin it before generating (and skip
    // the generation without an id) and finish it with their id afterwards.
    const ProfileGenerationGate &profileGenerationGate() const { return m_profileGenerationGate; }
    void setProfileGenerationGate(const ProfileGenerationGate &gate);
    std::optional<QUuid> beginProfileGeneration();
    void finishProfileGeneration(const QUuid &requestId);
    bool isGeneratingProfile() const { return m_profileGenerationGate.isBusy(); }

    const std::optional<PendingGeneratedProfile> &pendingGeneratedProfile() const { return m_pendingGeneratedProfile; }
    void setPendingGeneratedProfile(const std::optional<PendingGeneratedProfile> &pending);

Q_SIGNALS:
    void stateChanged();
    void syncUIStateChanged();
    void accountPresentChanged();
    void lastSyncedAtChanged();
    void preferenceSyncErrorChanged();
    void syncGenerationChanged();
    void activeFetchIDChanged();
    void lastAutomaticRefreshAtChanged();
    void isNetworkReachableChanged();
    void networkMonitorChanged();
    void libraryStoreChanged();
    void profileGenerationGateChanged();
    void pendingGeneratedProfileChanged();

private:
    // One of the signed-in user's records, dated now, written as its `Row` to `table`; once
    // written while the user is still signed in, `keep` hands the record to the library store.
    template<typename Row, typename Record, typename Keep>
    QCoro::Task<WriteResult> uploadOwnRecord(QString table, Record record, Keep keep);
    QCoro::Task<WriteResult> upsertOwnRow(QString table, QJsonObject row, QUuid user);
    struct LibrarySnapshot
    {
        QList<Sample> samples;
        QList<Project> projects;
        std::optional<VorlaProfile> profile;
    };
    using Fetched = std::expected<LibrarySnapshot, CloudSyncFailure>;

    static QCoro::Task<Fetched> fetchLibrary(BackendClient *client, QUuid userId, QDateTime now, CancelToken token);
    static QCoro::Task<std::expected<QList<Sample>, CloudSyncFailure>> fetchAllSamples(BackendClient *client, QUuid userId,
                                                                                       QDateTime now, CancelToken token);
    static QCoro::Task<std::expected<QList<Project>, CloudSyncFailure>> fetchAllProjects(BackendClient *client, QUuid userId,
                                                                                         QDateTime now, CancelToken token);
    static QCoro::Task<std::expected<std::optional<VorlaProfile>, CloudSyncFailure>> fetchProfile(BackendClient *client,
                                                                                                  QUuid userId, QDateTime now,
                                                                                                  CancelToken token);
    static QCoro::Task<> periodicLoop(QPointer<CloudSyncService> self, Clock *clock, CancelToken token);
    static QCoro::Task<> realtimeFeed(QPointer<CloudSyncService> self, CancelToken token);
    static QCoro::Task<> debounceRefresh(QPointer<CloudSyncService> self, Clock *clock, CancelToken token);
    static QCoro::Task<> pushAntiSlop(QPointer<CloudSyncService> self, Clock *clock, QUuid userId, bool value,
                                      CancelToken token);

    void applySnapshot(LibraryStore &store, LibrarySnapshot snapshot);
    void handleSyncError(const CloudSyncFailure &failure, LibraryStore &store);
    void startSyncTask();
    void startPeriodicSync();
    void startRealtimeSync();
    void realtimeChangeArrived();
    void onNetworkPathUpdated(bool satisfied);
    void stopTasks();

    void setState(const CloudSyncState &state);
    void setAccountPresent(bool present);
    void setLastSyncedAt(const std::optional<QDateTime> &date);
    void setPreferenceSyncError(const std::optional<QString> &message);
    void setSyncGeneration(const QUuid &id);
    void setActiveFetchID(const QUuid &id);
    void setLastAutomaticRefreshAt(const std::optional<QDateTime> &date);
    void setNetworkReachable(bool reachable);

    // The signed-in user's id; none when nobody (or no readable id) is signed in.
    std::optional<QUuid> currentUserId() const;
    // True while `userId` is still the signed-in user.
    bool isSignedInAs(const QUuid &userId) const;
    QString updateTimestamp() const;

    BackendClient *m_client;
    Clock *m_clock;
    UserDefaults *m_defaults;
    NotificationCenter *m_notifications;
    QPointer<LibraryStore> m_libraryStore;
    CloudSyncState m_state;
    CloudSyncUIState m_syncUIState;
    bool m_accountPresent = true;
    std::optional<QDateTime> m_lastSyncedAt;
    std::optional<QString> m_preferenceSyncError;
    QUuid m_syncGeneration = QUuid::createUuid();
    QUuid m_activeFetchID = QUuid::createUuid();
    std::optional<QDateTime> m_lastAutomaticRefreshAt;
    bool m_isNetworkReachable = true;
    TaskHandle m_syncTask;
    TaskHandle m_periodicSyncTask;
    TaskHandle m_realtimeTask;
    TaskHandle m_realtimeDebounceTask;
    TaskHandle m_antiSlopPushTask;
    std::unique_ptr<NetworkPathMonitor> m_networkMonitor;
    NetworkPathMonitorFactory m_monitorFactory;
    TokenBackfillStarter m_tokenBackfill;
    ProfileGenerationGate m_profileGenerationGate;
    std::optional<PendingGeneratedProfile> m_pendingGeneratedProfile;
};
