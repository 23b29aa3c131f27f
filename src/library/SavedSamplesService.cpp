#include "SavedSamplesService.h"

#include "BackendClient.h"
#include "BackendConnection.h"
#include "JsonFields.h"
#include "LibraryNotifications.h"
#include "LibraryPaging.h"
#include "NotificationCenter.h"
#include "SavedSampleRow.h"
#include "UuidText.h"

#include <QJsonArray>
#include <QPointer>

using LibraryPaging::signedInUserID;

namespace {

const QString savesTable = QStringLiteral("saves");
const QString uniqueViolation = QStringLiteral("23505");

} // namespace

SavedSamplesService::SavedSamplesService(QObject *parent)
    : SavedSamplesService(backendClient(), *NotificationCenter::defaultCenter(), parent)
{
}

SavedSamplesService::SavedSamplesService(BackendClient &client, NotificationCenter &notifications, QObject *parent)
    : QObject(parent)
    , m_client(&client)
    , m_notifications(&notifications)
    , m_fetchID(QUuid::createUuid())
{
    connect(client.auth(), &AuthClient::stateChanged, this, &SavedSamplesService::updateHasLoadedCurrentAccount);
}

SavedSamplesService::~SavedSamplesService() = default;

std::optional<QUuid> SavedSamplesService::signedInUser() const
{
    return signedInUserID(*m_client);
}

bool SavedSamplesService::hasLoadedCurrentAccount() const
{
    return m_loadedAccountID && m_loadedAccountID == signedInUser();
}

void SavedSamplesService::updateHasLoadedCurrentAccount()
{
    const bool loaded = hasLoadedCurrentAccount();
    if (loaded == m_hasLoadedCurrentAccount)
        return;
    m_hasLoadedCurrentAccount = loaded;
    Q_EMIT hasLoadedCurrentAccountChanged();
}

void SavedSamplesService::setSavedSamples(const QList<SavedSample> &saves)
{
    if (saves == m_savedSamples)
        return;
    m_savedSamples = saves;
    Q_EMIT savedSamplesChanged();
}

void SavedSamplesService::setIsLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void SavedSamplesService::setError(const std::optional<QString> &error)
{
    if (error == m_error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

void SavedSamplesService::setLoadedAccountID(const std::optional<QUuid> &account)
{
    m_loadedAccountID = account;
    updateHasLoadedCurrentAccount();
}

void SavedSamplesService::dropSaves(const std::function<bool(const SavedSample &)> &matches)
{
    QList<SavedSample> kept = m_savedSamples;
    kept.removeIf(matches);
    setSavedSamples(kept);
}

QCoro::Task<> SavedSamplesService::refresh()
{
    const QPointer<SavedSamplesService> self(this);
    const QUuid fetchID = QUuid::createUuid();
    m_fetchID = fetchID;
    setIsLoading(true);
    setError(std::nullopt);
    const std::optional<QUuid> user = signedInUser();
    if (!user) {
        setSavedSamples({});
        setLoadedAccountID(std::nullopt);
        setIsLoading(false);
        co_return;
    }

    TableQuery query = m_client->from(savesTable)
                           .select(SavedSampleRow::selectColumns())
                           .eq(QStringLiteral("user_id"), UuidText::upper(*user))
                           .order(QStringLiteral("created_at"), OrderOptions{.ascending = false})
                           .order(QStringLiteral("id"));
    const std::expected<QJsonArray, LibraryFailure> rows
        = co_await LibraryPaging::fetchAllRows(m_client, std::move(query), user, {});
    // A newer load (or a reset) owns the state now.
    if (!self || m_fetchID != fetchID)
        co_return;
    // Another account signed in meanwhile: the result is not theirs.
    if (signedInUser() != user || (!rows && rows.error().isCancelled())) {
        setIsLoading(false);
        co_return;
    }
    if (!rows) {
        setError(rows.error().message());
        setIsLoading(false);
        co_return;
    }

    QList<SavedSample> saves;
    QSet<QUuid> saveIDs;
    const QUrl projectURL = m_client->projectUrl();
    for (const QJsonValue &row : *rows) {
        std::expected<std::optional<SavedSample>, DecodingError> save = SavedSampleRow::decode(row, projectURL);
        if (!save) {
            setError(message(save.error()));
            setIsLoading(false);
            co_return;
        }
        if (!*save)
            continue;
        saveIDs.insert((*save)->saveID);
        saves.append(std::move(**save));
    }
    setSavedSamples(saves);
    setLoadedAccountID(user);
    const bool hasNewSaves = m_baseline.update(*user, saveIDs);
    setIsLoading(false);
    if (hasNewSaves)
        m_notifications->post(LibraryNotifications::didFetchNewCommunitySaves);
}

QCoro::Task<SavedSamplesService::Result<QSet<QUuid>>> SavedSamplesService::fetchSavedSampleIDs()
{
    const std::optional<QUuid> user = signedInUser();
    if (!user)
        co_return libraryFailure(CancellationError());
    TableQuery query = m_client->from(savesTable)
                           .select(QStringLiteral("sample_id"))
                           .eq(QStringLiteral("user_id"), UuidText::upper(*user))
                           .order(QStringLiteral("id"));
    const std::expected<QJsonArray, LibraryFailure> rows
        = co_await LibraryPaging::fetchAllRows(m_client, std::move(query), user, {});
    if (!rows)
        co_return std::unexpected(rows.error());
    co_return LibraryPaging::idsIn(*rows, QLatin1String("sample_id"));
}

QCoro::Task<SavedSamplesService::Result<QSet<QUuid>>> SavedSamplesService::save(QUuid sampleId)
{
    const QPointer<SavedSamplesService> self(this);
    const std::optional<QUuid> user = signedInUser();
    if (!user)
        co_return libraryFailure(CancellationError());
    const QJsonObject row{{QStringLiteral("user_id"), UuidText::upper(*user)},
                          {QStringLiteral("sample_id"), UuidText::upper(sampleId)}};
    const TableQuery insert = m_client->from(savesTable).insert(row);
    const BackendResult result = co_await insert.execute();
    if (!result && result.error().code != uniqueViolation)
        co_return libraryFailure(result.error());
    if (!self || signedInUser() != user)
        co_return libraryFailure(CancellationError());
    m_notifications->post(LibraryNotifications::didFetchNewCommunitySaves);
    Result<QSet<QUuid>> ids = co_await fetchSavedSampleIDs();
    co_return ids;
}

QCoro::Task<SavedSamplesService::Result<void>> SavedSamplesService::unsave(QUuid sampleId)
{
    const QPointer<SavedSamplesService> self(this);
    const std::optional<QUuid> user = signedInUser();
    if (!user)
        co_return libraryFailure(CancellationError());
    const TableQuery remove = m_client->from(savesTable)
                                  .remove()
                                  .eq(QStringLiteral("user_id"), UuidText::upper(*user))
                                  .eq(QStringLiteral("sample_id"), UuidText::upper(sampleId));
    const BackendResult result = co_await remove.execute();
    if (!result)
        co_return libraryFailure(result.error());
    if (self && signedInUser() == user)
        dropSaves([&sampleId](const SavedSample &save) { return save.sampleID == sampleId; });
    co_return Result<void>();
}

QCoro::Task<> SavedSamplesService::removeSave(SavedSample save)
{
    const QPointer<SavedSamplesService> self(this);
    const std::optional<QUuid> user = signedInUser();
    if (!user)
        co_return;
    const TableQuery remove = m_client->from(savesTable)
                                  .remove()
                                  .eq(QStringLiteral("id"), UuidText::upper(save.saveID))
                                  .eq(QStringLiteral("user_id"), UuidText::upper(*user));
    const BackendResult result = co_await remove.execute();
    if (!self || signedInUser() != user)
        co_return;
    if (!result) {
        setError(removeFailedMessage);
        co_return;
    }
    const QUuid saveID = save.saveID;
    dropSaves([&saveID](const SavedSample &entry) { return entry.saveID == saveID; });
}

void SavedSamplesService::reset()
{
    m_fetchID = QUuid::createUuid();
    m_baseline = {};
    setLoadedAccountID(std::nullopt);
    setSavedSamples({});
    setIsLoading(false);
    setError(std::nullopt);
}
