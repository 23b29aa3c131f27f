#include "CollectionService.h"

#include "BackendClient.h"
#include "BackendConnection.h"
#include "CollectionItem.h"
#include "JsonFields.h"
#include "LibraryPaging.h"
#include "UuidText.h"

#include <QJsonArray>
#include <QRegularExpression>

using LibraryPaging::decodeRows;
using LibraryPaging::signedInUserID;

namespace {

const QString collectionsTable = QStringLiteral("collections");
const QString collectionItemsTable = QStringLiteral("collection_items");

// The "screenshot_path" of an embedded "samples" object; none for a missing design or path.
std::expected<std::optional<QString>, DecodingError> embeddedScreenshotPath(const QJsonValue &row)
{
    if (!row.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonValue sample = row.toObject().value(QLatin1String("samples"));
    if (sample.isUndefined() || sample.isNull())
        return std::optional<QString>();
    if (!sample.isObject())
        return std::unexpected(DecodingError::wrongType);
    return JsonFields::string(sample.toObject().value(QLatin1String("screenshot_path")));
}

// An insert refused because the account already has a collection with that slug.
bool isCollectionSlugConflict(const BackendResult &result)
{
    return !result && result.error().kind == BackendErrorKind::Http
           && (result.error().status == 409 || result.error().code == QLatin1String("23505"));
}

// The collection an answer of one row holds, or the request's or the row's failure.

CollectionService::Result<Collection> collectionIn(const BackendResult &result)
{
    if (!result)
        return libraryFailure(result.error());
    std::expected<Collection, DecodingError> collection = Collection::decode(result->object);
    if (!collection)
        return libraryFailure(collection.error());
    return std::move(*collection);
}

} // namespace

CollectionService &CollectionService::shared()
{
    static CollectionService *const instance = new CollectionService(backendClient());
    return *instance;
}

CollectionService::CollectionService(BackendClient &client, QObject *parent)
    : QObject(parent)
    , m_client(&client)
{
}

CollectionService::~CollectionService() = default;

QString CollectionService::slug(const QString &name)
{
    static const QRegularExpression outside(QStringLiteral("[^a-z0-9]+"));
    QString text = name.toLower();
    text.replace(outside, QStringLiteral("-"));
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char('-'))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char('-'))
        --end;
    text = text.mid(start, end - start);
    return text.isEmpty() ? QStringLiteral("collection") : text;
}

QCoro::Task<CollectionService::Result<QList<Collection>>> CollectionService::fetchAllCollections(CancelToken cancel)
{
    const std::optional<QUuid> user = signedInUserID(*m_client);
    if (!user)
        co_return QList<Collection>();
    TableQuery query = m_client->from(collectionsTable)
                           .select(collectionColumns)
                           .eq(QStringLiteral("user_id"), UuidText::upper(*user))
                           .order(QStringLiteral("updated_at"), OrderOptions{.ascending = false})
                           .order(QStringLiteral("id"));
    const std::expected<QJsonArray, LibraryFailure> rows
        = co_await LibraryPaging::fetchAllRows(m_client, std::move(query), user, cancel);
    if (!rows)
        co_return std::unexpected(rows.error());
    co_return decodeRows<Collection>(*rows, &Collection::decode);
}

QCoro::Task<CollectionService::Result<Collection>> CollectionService::fetchCollection(QUuid id)
{
    const TableQuery query = m_client->from(collectionsTable)
                                 .select(collectionColumns)
                                 .eq(QStringLiteral("id"), UuidText::upper(id))
                                 .single();
    const BackendResult result = co_await query.execute();
    co_return collectionIn(result);
}

QCoro::Task<CollectionService::Result<CollectionService::CollectionSamples>>
CollectionService::fetchCollectionSamples(QUuid collectionId, CancelToken cancel)
{
    const std::optional<QUuid> user = signedInUserID(*m_client);
    if (!user)
        co_return libraryFailure(CollectionError::notAuthenticated);
    TableQuery query = m_client->from(collectionItemsTable)
                           .select(QStringLiteral("id, collection_id, sample_id, position, added_at, samples(*)"))
                           .eq(QStringLiteral("collection_id"), UuidText::upper(collectionId))
                           .order(QStringLiteral("position"))
                           .order(QStringLiteral("id"));
    const std::expected<QJsonArray, LibraryFailure> rows
        = co_await LibraryPaging::fetchAllRows(m_client, std::move(query), user, cancel);
    if (!rows)
        co_return std::unexpected(rows.error());
    const Result<QList<CollectionItem>> items = decodeRows<CollectionItem>(*rows, &CollectionItem::decode);
    if (!items)
        co_return std::unexpected(items.error());
    CollectionSamples found;
    for (const CollectionItem &item : *items) {
        if (item.sample)
            found.samples.append(item.sample->toSample());
        else
            ++found.unavailableCount;
    }
    co_return found;
}

QCoro::Task<CollectionService::Result<QStringList>> CollectionService::fetchPreviewPaths(QUuid collectionId, int limit)
{
    if (limit <= 0)
        co_return QStringList();
    const TableQuery query = m_client->from(collectionItemsTable)
                                 .select(QStringLiteral("samples(screenshot_path)"))
                                 .eq(QStringLiteral("collection_id"), UuidText::upper(collectionId))
                                 .order(QStringLiteral("position"))
                                 .limit(limit);
    const BackendResult result = co_await query.execute();
    if (!result)
        co_return libraryFailure(result.error());
    QStringList paths;
    for (const QJsonValue &row : result->rows) {
        const std::expected<std::optional<QString>, DecodingError> path = embeddedScreenshotPath(row);
        if (!path)
            co_return libraryFailure(path.error());
        if (*path)
            paths.append(**path);
    }
    co_return paths;
}

QCoro::Task<CollectionService::Result<QHash<QUuid, QString>>>
CollectionService::fetchLatestScreenshotPaths(QList<QUuid> collectionIds)
{
    if (collectionIds.isEmpty())
        co_return QHash<QUuid, QString>();
    QStringList ids;
    for (const QUuid &id : collectionIds)
        ids.append(UuidText::upper(id));
    const TableQuery query = m_client->from(collectionItemsTable)
                                 .select(QStringLiteral("collection_id, samples!inner(screenshot_path)"))
                                 .in(QStringLiteral("collection_id"), ids)
                                 .filter(QStringLiteral("samples.screenshot_path"), QStringLiteral("not.is"), QStringLiteral("null"))
                                 .order(QStringLiteral("added_at"), OrderOptions{.ascending = false})
                                 .limit(LibraryPaging::pageSize);
    const BackendResult result = co_await query.execute();
    if (!result)
        co_return libraryFailure(result.error());
    QHash<QUuid, QString> latest;
    for (const QJsonValue &row : result->rows) {
        const JsonFields::Field<QUuid> collection = JsonFields::uuid(row.toObject().value(QLatin1String("collection_id")));
        if (!collection)
            co_return libraryFailure(collection.error());
        if (!*collection)
            co_return libraryFailure(DecodingError::missingValue);
        const std::expected<std::optional<QString>, DecodingError> path = embeddedScreenshotPath(row);
        if (!path)
            co_return libraryFailure(path.error());
        if (*path && !latest.contains(**collection))
            latest.insert(**collection, **path);
    }
    co_return latest;
}

QCoro::Task<CollectionService::Result<QSet<QUuid>>> CollectionService::fetchCollectionIDsContainingSample(QUuid sampleId)
{
    if (!signedInUserID(*m_client))
        co_return QSet<QUuid>();
    const TableQuery query = m_client->from(collectionItemsTable)
                                 .select(QStringLiteral("collection_id"))
                                 .eq(QStringLiteral("sample_id"), UuidText::upper(sampleId));
    const BackendResult result = co_await query.execute();
    if (!result)
        co_return libraryFailure(result.error());
    co_return LibraryPaging::idsIn(result->rows, QLatin1String("collection_id"));
}

QCoro::Task<CollectionService::Result<void>> CollectionService::addSampleToCollections(QUuid sampleId,
                                                                                       QList<QUuid> collectionIds)
{
    if (collectionIds.isEmpty())
        co_return Result<void>();
    QJsonArray rows;
    QSet<QUuid> seen;
    for (const QUuid &collection : collectionIds) {
        if (seen.contains(collection))
            continue;
        seen.insert(collection);
        rows.append(QJsonObject{{QStringLiteral("collection_id"), UuidText::upper(collection)},
                                {QStringLiteral("sample_id"), UuidText::upper(sampleId)}});
    }
    const UpsertOptions options{.onConflict = {QStringLiteral("collection_id"), QStringLiteral("sample_id")},
                                .ignoreDuplicates = true};
    const TableQuery query = m_client->from(collectionItemsTable).upsert(rows, options);
    const BackendResult result = co_await query.execute();
    if (!result)
        co_return libraryFailure(result.error());
    co_return Result<void>();
}

QCoro::Task<CollectionService::Result<Collection>> CollectionService::createCollection(QString name, bool isPublic)
{
    const std::optional<QUuid> user = signedInUserID(*m_client);
    if (!user)
        co_return libraryFailure(CollectionError::notAuthenticated);
    QJsonObject row{{QStringLiteral("user_id"), UuidText::upper(*user)},
                    {QStringLiteral("name"), name},
                    {QStringLiteral("slug"), slug(name)},
                    {QStringLiteral("is_public"), isPublic}};
    BackendResult result = co_await insertCollection(row);
    // The name's slug is taken by another collection of this account (the same name, or one
    // with no Latin letters or digits): this one gets a slug of its own, its id's first eight
    // characters after the name's.
    for (int attempt = 0; attempt < slugAttempts && isCollectionSlugConflict(result); ++attempt) {
        const QUuid id = QUuid::createUuid();
        row.insert(QStringLiteral("id"), UuidText::upper(id));
        row.insert(QStringLiteral("slug"), uniqueSlug(name, id));
        result = co_await insertCollection(row);
    }
    co_return collectionIn(result);
}

QString CollectionService::uniqueSlug(const QString &name, const QUuid &id)
{
    return slug(name) + QLatin1Char('-') + id.toString(QUuid::WithoutBraces).left(8).toLower();
}

QCoro::Task<BackendResult> CollectionService::insertCollection(QJsonObject row)
{
    const TableQuery query = m_client->from(collectionsTable).insert(row).select(collectionColumns).single();
    const BackendResult result = co_await query.execute();
    co_return result;
}

QCoro::Task<CollectionService::Result<void>> CollectionService::removeSample(QUuid sampleId, QUuid collectionId)
{
    const TableQuery query = m_client->from(collectionItemsTable)
                                 .remove()
                                 .eq(QStringLiteral("collection_id"), UuidText::upper(collectionId))
                                 .eq(QStringLiteral("sample_id"), UuidText::upper(sampleId));
    const BackendResult result = co_await query.execute();
    if (!result)
        co_return libraryFailure(result.error());
    co_return Result<void>();
}
