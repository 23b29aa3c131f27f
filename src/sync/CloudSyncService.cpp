#include "CloudSyncService.h"

#include "AppInfo.h"
#include "BackendClient.h"
#include "BackendConnection.h"
#include "Clock.h"
#include "DateCoding.h"
#include "LibraryStore.h"
#include "NotificationCenter.h"
#include "ProjectRow.h"
#include "RemoteSampleRow.h"
#include "SampleChangeSet.h"
#include "SystemNetworkPathMonitor.h"
#include "UserDefaults.h"
#include "UuidText.h"
#include "VorlaProfileRow.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QStandardPaths>

namespace {

const QString samplesTable = QStringLiteral("samples");
const QString vorlaProfilesTable = QStringLiteral("vorla_profiles");
const QString projectsTable = QStringLiteral("projects");

std::unexpected<CloudSyncFailure> notSignedIn()
{
    return std::unexpected(CloudSyncFailure(CloudSyncError::notSignedIn));
}

} // namespace

CloudSyncService::CloudSyncService(QObject *parent)
    : CloudSyncService(backendClient(), *Clock::system(), *UserDefaults::standard(),
                       *NotificationCenter::defaultCenter(), parent)
{
}

CloudSyncService::CloudSyncService(BackendClient &client, Clock &clock, UserDefaults &defaults,
                                   NotificationCenter &notifications, QObject *parent)
    : QObject(parent)
    , m_client(&client)
    , m_clock(&clock)
    , m_defaults(&defaults)
    , m_notifications(&notifications)
    , m_monitorFactory([] { return std::make_unique<SystemNetworkPathMonitor>(); })
{
}

CloudSyncService::~CloudSyncService()
{
    stopTasks();
}

// --- Fields ------------------------------------------------------------------------------

void CloudSyncService::setState(const CloudSyncState &state)
{
    m_state = state;
    Q_EMIT stateChanged();
}

void CloudSyncService::setSyncUIState(const CloudSyncUIState &state)
{
    if (m_syncUIState == state)
        return;
    m_syncUIState = state;
    Q_EMIT syncUIStateChanged();
}

void CloudSyncService::setAccountPresent(bool present)
{
    if (m_accountPresent == present)
        return;
    m_accountPresent = present;
    Q_EMIT accountPresentChanged();
}

void CloudSyncService::setLastSyncedAt(const std::optional<QDateTime> &date)
{
    if (m_lastSyncedAt == date)
        return;
    m_lastSyncedAt = date;
    Q_EMIT lastSyncedAtChanged();
}

void CloudSyncService::setPreferenceSyncError(const std::optional<QString> &message)
{
    if (m_preferenceSyncError == message)
        return;
    m_preferenceSyncError = message;
    Q_EMIT preferenceSyncErrorChanged();
}

void CloudSyncService::setSyncGeneration(const QUuid &id)
{
    if (m_syncGeneration == id)
        return;
    m_syncGeneration = id;
    Q_EMIT syncGenerationChanged();
}

void CloudSyncService::setActiveFetchID(const QUuid &id)
{
    if (m_activeFetchID == id)
        return;
    m_activeFetchID = id;
    Q_EMIT activeFetchIDChanged();
}

void CloudSyncService::setLastAutomaticRefreshAt(const std::optional<QDateTime> &date)
{
    if (m_lastAutomaticRefreshAt == date)
        return;
    m_lastAutomaticRefreshAt = date;
    Q_EMIT lastAutomaticRefreshAtChanged();
}

void CloudSyncService::setNetworkReachable(bool reachable)
{
    if (m_isNetworkReachable == reachable)
        return;
    m_isNetworkReachable = reachable;
    Q_EMIT isNetworkReachableChanged();
}

// --- Lifecycle ---------------------------------------------------------------------------

QCoro::Task<> CloudSyncService::refreshAccountState()
{
    if (!currentUserId()) {
        setAccountPresent(false);
        setState({CloudSyncState::disabled, {}});
        co_return;
    }
    const bool wasPresent = m_accountPresent;
    setAccountPresent(true);
    setState({CloudSyncState::idle, {}});
    if (!wasPresent && m_libraryStore)
        startSync(m_libraryStore);
    co_await reconcileAntiSlopPreference();
}

void CloudSyncService::startSync(LibraryStore *store)
{
    setSyncGeneration(QUuid::createUuid());
    setLibraryStore(store);
    startSyncTask();
    startPeriodicSync();
    startRealtimeSync();
    startNetworkMonitoring();
}

void CloudSyncService::stopSync()
{
    m_antiSlopPushTask.cancel();
    m_antiSlopPushTask = {};
    setPreferenceSyncError(std::nullopt);
    setPendingGeneratedProfile(std::nullopt);
    setProfileGenerationGate({});
    setSyncGeneration(QUuid::createUuid());
    setActiveFetchID(QUuid::createUuid());
    setLastSyncedAt(std::nullopt);
    for (TaskHandle *task : {&m_syncTask, &m_periodicSyncTask, &m_realtimeTask}) {
        task->cancel();
        *task = {};
    }
    if (m_networkMonitor) {
        m_networkMonitor->cancel();
        m_networkMonitor.reset();
        Q_EMIT networkMonitorChanged();
    }
    setState({CloudSyncState::disabled, {}});
    setSyncUIState({CloudSyncUIState::idle, {}});
    setLastAutomaticRefreshAt(std::nullopt);
    m_realtimeDebounceTask.cancel();
    m_realtimeDebounceTask = {};
    setLibraryStore(nullptr);
}

void CloudSyncService::stopTasks()
{
    for (TaskHandle *task : {&m_syncTask, &m_periodicSyncTask, &m_realtimeTask, &m_realtimeDebounceTask,
                             &m_antiSlopPushTask}) {
        task->cancel();
        *task = {};
    }
    if (m_networkMonitor)
        m_networkMonitor->cancel();
}

void CloudSyncService::refresh(bool force)
{
    if (!m_accountPresent || !m_libraryStore)
        return;
    if (!force) {
        if (m_state.kind == CloudSyncState::syncing)
            return;
        const QDateTime now = m_clock->now();
        if (m_lastAutomaticRefreshAt) {
            const qint64 sinceLast = m_lastAutomaticRefreshAt->msecsTo(now);
            if (sinceLast < qint64(std::chrono::milliseconds(automaticRefreshSpacing).count()))
                return; // a clock set back counts as too soon
        }
        setLastAutomaticRefreshAt(now);
    }
    startSyncTask();
}

void CloudSyncService::startSyncTask()
{
    m_syncTask.cancel();
    const QPointer<CloudSyncService> self(this);
    m_syncTask = TaskHandle::start([self](CancelToken token) -> QCoro::Task<> {
        if (self)
            co_await self->performSync(token);
    });
}

void CloudSyncService::startNetworkMonitoring()
{
    if (m_networkMonitor || !m_monitorFactory)
        return;
    m_networkMonitor = m_monitorFactory();
    if (!m_networkMonitor)
        return;
    // Updates are handled from the event loop, never inside the monitor's own report.
    connect(m_networkMonitor.get(), &NetworkPathMonitor::pathUpdated, this,
            &CloudSyncService::onNetworkPathUpdated, Qt::QueuedConnection);
    m_networkMonitor->start();
    Q_EMIT networkMonitorChanged();
}

void CloudSyncService::onNetworkPathUpdated(bool satisfied)
{
    const bool wasReachable = m_isNetworkReachable;
    setNetworkReachable(satisfied);
    if (satisfied && !wasReachable) {
        refresh(false);
        resumePendingAntiSlopPush();
    }
}

void CloudSyncService::removeLegacyOfflineQueue()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return;
    QFile::remove(QDir(base).filePath(QString::fromLatin1(AppInfo::bundleIdentifier) + QStringLiteral("/offline_queue.json")));
}

void CloudSyncService::setLibraryStore(LibraryStore *store)
{
    m_libraryStore = store;
    Q_EMIT libraryStoreChanged();
}

QString CloudSyncService::screenshotPath(const QUuid &userId, const QUuid &sampleId)
{
    return UuidText::lower(userId) + QLatin1Char('/') + UuidText::lower(sampleId) + QStringLiteral(".png");
}

std::optional<QUuid> CloudSyncService::currentUserId() const
{
    const std::optional<AuthUser> user = m_client->auth()->currentUser();
    if (!user)
        return std::nullopt;
    return UuidText::parse(user->id);
}

bool CloudSyncService::isSignedInAs(const QUuid &userId) const
{
    return currentUserId() == userId;
}

QString CloudSyncService::updateTimestamp() const
{
    return DateCoding::toIso8601WholeSeconds(m_clock->now());
}

// --- Sample writes -----------------------------------------------------------------------

QCoro::Task<std::expected<Sample, CloudSyncFailure>> CloudSyncService::uploadSample(Sample sample, QByteArray png)
{
    const QPointer<CloudSyncService> self(this);
    const std::optional<QUuid> user = currentUserId();
    if (!user)
        co_return notSignedIn();
    const QString path = screenshotPath(*user, sample.id);

    UploadOptions options;
    options.contentType = QStringLiteral("image/png");
    options.cacheControl = QStringLiteral("3600");
    options.upsert = true;
    const StorageBucket bucket = m_client->storage(storageBucket);
    const BackendResult stored = co_await bucket.upload(path, png, options);
    if (!stored)
        co_return std::unexpected(CloudSyncFailure(stored.error()));
    // The row carries the account it was started for: it must not go out with another's token.
    if (!self || !isSignedInAs(*user))
        co_return notSignedIn();

    Sample copy = sample;
    copy.screenshotPath = path;
    copy.updatedAt = m_clock->now();
    const std::expected<QJsonObject, EncodingError> row = RemoteSampleRow(copy, *user, path).encode();
    if (!row)
        co_return std::unexpected(CloudSyncFailure(row.error()));
    const TableQuery upsert = m_client->from(samplesTable).upsert(*row).select();
    const BackendResult written = co_await upsert.execute();
    if (!written)
        co_return std::unexpected(CloudSyncFailure(written.error()));
    if (!self || !isSignedInAs(*user))
        co_return notSignedIn();

    if (LibraryStore *store = m_libraryStore) {
        store->upsertSample(copy);
        if (std::optional<VorlaProfile> profile = store->vorlaProfile()) {
            profile->isStale = true;
            store->setVorlaProfile(profile);
        }
    }
    co_return copy;
}

QCoro::Task<CloudSyncService::WriteResult> CloudSyncService::updateSample(Sample edited, Sample previous)
{
    const QPointer<CloudSyncService> self(this);
    const std::optional<QUuid> user = currentUserId();
    if (!user)
        co_return notSignedIn();
    QJsonObject changes = SampleChangeSet::between(edited, previous);
    if (changes.isEmpty())
        co_return WriteResult();
    changes.insert(QStringLiteral("updated_at"), updateTimestamp());

    const TableQuery update = m_client->from(samplesTable)
                                  .update(changes)
                                  .eq(QStringLiteral("id"), UuidText::upper(edited.id))
                                  .eq(QStringLiteral("user_id"), UuidText::upper(*user))
                                  .select()
                                  .single();
    const BackendResult written = co_await update.execute();
    if (!written)
        co_return std::unexpected(CloudSyncFailure(written.error()));
    const std::expected<RemoteSampleRow, DecodingError> row = RemoteSampleRow::decode(written->object);
    if (!row)
        co_return std::unexpected(CloudSyncFailure(row.error()));
    if (!self || !isSignedInAs(*user))
        co_return notSignedIn();

    if (LibraryStore *store = m_libraryStore)
        store->upsertSample(row->toSample(m_clock));
    co_return WriteResult();
}

QCoro::Task<CloudSyncService::WriteResult> CloudSyncService::updateSampleTokens(DesignTokens tokens, QUuid sampleId,
                                                                                QUuid expectedUserId)
{
    const QPointer<CloudSyncService> self(this);
    if (!isSignedInAs(expectedUserId))
        co_return notSignedIn();
    const std::expected<QJsonObject, EncodingError> encoded = tokens.encode();
    if (!encoded)
        co_return std::unexpected(CloudSyncFailure(encoded.error()));
    QJsonArray hexes;
    for (const ColorToken &color : tokens.colors)
        hexes.append(color.hex);
    const QJsonObject changes{{QStringLiteral("tokens_data"), *encoded},
                              {QStringLiteral("color_hexes"), hexes},
                              {QStringLiteral("updated_at"), updateTimestamp()}};

    const TableQuery update = m_client->from(samplesTable)
                                  .update(changes)
                                  .eq(QStringLiteral("id"), UuidText::upper(sampleId))
                                  .eq(QStringLiteral("user_id"), UuidText::upper(expectedUserId))
                                  .select()
                                  .single();
    const BackendResult written = co_await update.execute();
    if (!written)
        co_return std::unexpected(CloudSyncFailure(written.error()));
    const std::expected<RemoteSampleRow, DecodingError> row = RemoteSampleRow::decode(written->object);
    if (!row)
        co_return std::unexpected(CloudSyncFailure(row.error()));
    if (!self || !isSignedInAs(expectedUserId))
        co_return notSignedIn();

    if (LibraryStore *store = m_libraryStore)
        store->upsertSample(row->toSample(m_clock));
    co_return WriteResult();
}

QCoro::Task<CloudSyncService::WriteResult> CloudSyncService::deleteSample(QUuid sampleId)
{
    const QPointer<CloudSyncService> self(this);
    const std::optional<QUuid> user = currentUserId();
    if (!user)
        co_return notSignedIn();
    const QString path = screenshotPath(*user, sampleId);

    const TableQuery remove = m_client->from(samplesTable)
                                  .remove()
                                  .eq(QStringLiteral("id"), UuidText::upper(sampleId))
                                  .eq(QStringLiteral("user_id"), UuidText::upper(*user))
                                  .select();
    const BackendResult removed = co_await remove.execute();
    if (!removed)
        co_return std::unexpected(CloudSyncFailure(removed.error()));
    if (!self || !isSignedInAs(*user))
        co_return notSignedIn();

    if (LibraryStore *store = m_libraryStore)
        store->removeSamples({sampleId});
    const StorageBucket bucket = m_client->storage(storageBucket);
    const QStringList paths{path};
    co_await bucket.remove(paths); // a screenshot left behind is harmless; the row is gone
    co_return WriteResult();
}

// --- Profile and project uploads ---------------------------------------------------------

template<typename Row, typename Record, typename Keep>
QCoro::Task<CloudSyncService::WriteResult> CloudSyncService::uploadOwnRecord(QString table, Record record, Keep keep)
{
    const QPointer<CloudSyncService> self(this);
    const std::optional<QUuid> user = currentUserId();
    if (!user)
        co_return notSignedIn();
    Record copy = record;
    copy.updatedAt = m_clock->now();
    const std::expected<QJsonObject, EncodingError> row = Row(copy, *user).encode();
    if (!row)
        co_return std::unexpected(CloudSyncFailure(row.error()));

    const WriteResult written = co_await upsertOwnRow(table, *row, *user);
    if (!written || !self)
        co_return written;

    if (LibraryStore *store = m_libraryStore)
        keep(*store, copy);
    co_return WriteResult();
}

QCoro::Task<CloudSyncService::WriteResult> CloudSyncService::uploadProfile(VorlaProfile profile)
{
    return uploadOwnRecord<VorlaProfileRow>(vorlaProfilesTable, std::move(profile),
                                            [](LibraryStore &store, const VorlaProfile &stored) {
                                                store.setVorlaProfile(stored);
                                            });
}

QCoro::Task<CloudSyncService::WriteResult> CloudSyncService::uploadProject(Project project)
{
    return uploadOwnRecord<ProjectRow>(projectsTable, std::move(project),
                                       [](LibraryStore &store, const Project &stored) { store.upsertProject(stored); });
}

// Upserts one of the signed-in user's rows; succeeds only when `user` is still signed in after
// the request, so the caller may then change the library.
QCoro::Task<CloudSyncService::WriteResult> CloudSyncService::upsertOwnRow(QString table, QJsonObject row,
                                                                          QUuid user)
{
    const QPointer<CloudSyncService> self(this);
    const TableQuery upsert = m_client->from(table).upsert(row).select();
    const BackendResult written = co_await upsert.execute();
    if (!written)
        co_return std::unexpected(CloudSyncFailure(written.error()));
    if (!self || !isSignedInAs(user))
        co_return notSignedIn();
    co_return WriteResult();
}

// --- Profile generation gate ------------------------------------------------------------

void CloudSyncService::setProfileGenerationGate(const ProfileGenerationGate &gate)
{
    m_profileGenerationGate = gate;
    Q_EMIT profileGenerationGateChanged();
}

std::optional<QUuid> CloudSyncService::beginProfileGeneration()
{
    ProfileGenerationGate gate = m_profileGenerationGate;
    const std::optional<QUuid> id = gate.begin();
    if (id)
        setProfileGenerationGate(gate);
    return id;
}

void CloudSyncService::finishProfileGeneration(const QUuid &requestId)
{
    ProfileGenerationGate gate = m_profileGenerationGate;
    gate.finish(requestId);
    setProfileGenerationGate(gate);
}

void CloudSyncService::setPendingGeneratedProfile(const std::optional<PendingGeneratedProfile> &pending)
{
    m_pendingGeneratedProfile = pending;
    Q_EMIT pendingGeneratedProfileChanged();
}
