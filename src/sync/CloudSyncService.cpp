#include "CloudSyncService.h"

#include "BackendClient.h"
#include "BackendConnection.h"
#include "Clock.h"
#include "DateCoding.h"
#include "LibraryStore.h"
#include "NotificationCenter.h"
#include "ProjectRow.h"
#include "RemoteSampleRow.h"
#include "SampleChangeSet.h"
#include "UserDefaults.h"
#include "UuidText.h"
#include "VorlaProfileRow.h"

#include <QJsonArray>

namespace {

const QString samplesTable = QStringLiteral("samples");
const QString profilesTable = QStringLiteral("vorla_profiles");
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
{
}

CloudSyncService::~CloudSyncService() = default;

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
    if (!self)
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

QCoro::Task<CloudSyncService::WriteResult> CloudSyncService::uploadProfile(VorlaProfile profile)
{
    const QPointer<CloudSyncService> self(this);
    const std::optional<QUuid> user = currentUserId();
    if (!user)
        co_return notSignedIn();
    VorlaProfile copy = profile;
    copy.updatedAt = m_clock->now();
    const std::expected<QJsonObject, EncodingError> row = VorlaProfileRow(copy, *user).encode();
    if (!row)
        co_return std::unexpected(CloudSyncFailure(row.error()));

    const TableQuery upsert = m_client->from(profilesTable).upsert(*row).select();
    const BackendResult written = co_await upsert.execute();
    if (!written)
        co_return std::unexpected(CloudSyncFailure(written.error()));
    if (!self || !isSignedInAs(*user))
        co_return notSignedIn();

    if (LibraryStore *store = m_libraryStore)
        store->setVorlaProfile(copy);
    co_return WriteResult();
}

QCoro::Task<CloudSyncService::WriteResult> CloudSyncService::uploadProject(Project project)
{
    const QPointer<CloudSyncService> self(this);
    const std::optional<QUuid> user = currentUserId();
    if (!user)
        co_return notSignedIn();
    Project copy = project;
    copy.updatedAt = m_clock->now();
    const std::expected<QJsonObject, EncodingError> row = ProjectRow(copy, *user).encode();
    if (!row)
        co_return std::unexpected(CloudSyncFailure(row.error()));

    const TableQuery upsert = m_client->from(projectsTable).upsert(*row).select();
    const BackendResult written = co_await upsert.execute();
    if (!written)
        co_return std::unexpected(CloudSyncFailure(written.error()));
    if (!self || !isSignedInAs(*user))
        co_return notSignedIn();

    if (LibraryStore *store = m_libraryStore)
        store->upsertProject(copy);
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
