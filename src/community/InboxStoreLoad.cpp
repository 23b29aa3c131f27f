#include "InboxStore.h"

#include "BackendClient.h"
#include "FollowRow.h"
#include "JsonFields.h"
#include "UuidText.h"

#include <QHash>

// Loading the inbox: the notifications, then their designs and collections side by side, then
// the people they name, then which of the followers are followed back.

namespace {

struct Row
{
    QUuid id;
    QString type;
    bool isRead = false;
    QDateTime createdAt;
    std::optional<QUuid> sampleID;
    std::optional<QUuid> collectionID;
    std::optional<QUuid> actorID;
    std::optional<QString> bodyPreview;
};

struct SampleRow
{
    QUuid id;
    std::optional<QString> name;
    std::optional<QString> screenshotPath;
    QUuid userID;
};

struct CollectionRow
{
    QUuid id;
    QString name;
    std::optional<QString> slug;
    QUuid userID;
};

std::expected<std::optional<QString>, DecodingError> decodeMetadata(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return std::optional<QString>();
    if (!value.isObject())
        return std::unexpected(DecodingError::wrongType);
    std::optional<QString> preview;
    JsonFields::StrictReader read;
    read.optional(preview, JsonFields::string(value.toObject().value(QLatin1String("body_preview"))));
    if (read.error())
        return std::unexpected(*read.error());
    return preview;
}

std::expected<Row, DecodingError> decodeRow(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject object = value.toObject();
    const auto field = [&object](const char *key) { return object.value(QLatin1String(key)); };
    Row row;
    JsonFields::StrictReader read;
    read.required(row.id, JsonFields::uuid(field("id")));
    read.required(row.type, JsonFields::string(field("type")));
    read.required(row.isRead, JsonFields::boolean(field("is_read")));
    read.required(row.createdAt, JsonFields::isoDate(field("created_at")));
    read.optional(row.sampleID, JsonFields::uuid(field("sample_id")));
    read.optional(row.collectionID, JsonFields::uuid(field("collection_id")));
    read.optional(row.actorID, JsonFields::uuid(field("actor_id")));
    if (read.error())
        return std::unexpected(*read.error());
    std::expected<std::optional<QString>, DecodingError> preview = decodeMetadata(field("metadata"));
    if (!preview)
        return std::unexpected(preview.error());
    row.bodyPreview = *preview;
    return row;
}

std::expected<SampleRow, DecodingError> decodeSample(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject object = value.toObject();
    SampleRow row;
    JsonFields::StrictReader read;
    read.required(row.id, JsonFields::uuid(object.value(QLatin1String("id"))));
    read.optional(row.name, JsonFields::string(object.value(QLatin1String("name"))));
    read.optional(row.screenshotPath, JsonFields::string(object.value(QLatin1String("screenshot_path"))));
    read.required(row.userID, JsonFields::uuid(object.value(QLatin1String("user_id"))));
    if (read.error())
        return std::unexpected(*read.error());
    return row;
}

std::expected<CollectionRow, DecodingError> decodeCollection(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject object = value.toObject();
    CollectionRow row;
    JsonFields::StrictReader read;
    read.required(row.id, JsonFields::uuid(object.value(QLatin1String("id"))));
    read.required(row.name, JsonFields::string(object.value(QLatin1String("name"))));
    read.optional(row.slug, JsonFields::string(object.value(QLatin1String("slug"))));
    read.required(row.userID, JsonFields::uuid(object.value(QLatin1String("user_id"))));
    if (read.error())
        return std::unexpected(*read.error());
    return row;
}

// The canonical upper-case texts of distinct ids, in first-seen order.
QStringList uuidStrings(const QList<QUuid> &ids)
{
    QStringList texts;
    QSet<QUuid> seen;
    for (const QUuid &id : ids) {
        if (!seen.contains(id)) {
            seen.insert(id);
            texts.append(UuidText::upper(id));
        }
    }
    return texts;
}

// The rows of `table` whose "id" is one of `ids`: none without ids (no request) or on failure.
template<typename T, typename Decode>
QCoro::Task<QList<T>> fetchRows(QPointer<BackendClient> client, QString table, QString columns, QString column,
                                QStringList ids, Decode decode)
{
    if (ids.isEmpty() || !client)
        co_return QList<T>();
    const TableQuery query = client->from(table).select(columns).in(column, ids);
    const BackendResult answer = co_await query.execute();
    if (!answer || !answer->json.isArray())
        co_return QList<T>();
    const JsonFields::Field<QList<T>> rows = JsonFields::list<T>(answer->json, decode);
    if (!rows)
        co_return QList<T>();
    co_return rows->value_or(QList<T>());
}

QCoro::Task<QList<SampleRow>> fetchSampleRows(QPointer<BackendClient> client, QStringList ids)
{
    return fetchRows<SampleRow>(client, QStringLiteral("samples"), QStringLiteral("id, name, screenshot_path, user_id"),
                                QStringLiteral("id"), ids, &decodeSample);
}

QCoro::Task<QList<CollectionRow>> fetchCollectionRows(QPointer<BackendClient> client, QStringList ids)
{
    return fetchRows<CollectionRow>(client, QStringLiteral("collections"), QStringLiteral("id, name, slug, user_id"),
                                    QStringLiteral("id"), ids, &decodeCollection);
}

template<typename T>
QHash<QUuid, T> firstByID(const QList<T> &rows)
{
    QHash<QUuid, T> index;
    for (const T &row : rows) {
        if (!index.contains(row.id))
            index.insert(row.id, row);
    }
    return index;
}

InboxItem itemOf(const Row &row, const QHash<QUuid, ReferencePerson> &people, const QHash<QUuid, SampleRow> &samples,
                 const QHash<QUuid, CollectionRow> &collections)
{
    const auto usernameOf = [&people](const QUuid &id) -> std::optional<QString> {
        const auto person = people.constFind(id);
        return person == people.constEnd() ? std::nullopt : person->username;
    };
    InboxItem item;
    item.id = row.id;
    item.type = row.type;
    item.isRead = row.isRead;
    item.createdAt = row.createdAt;
    if (row.actorID && people.contains(*row.actorID))
        item.actor = people.value(*row.actorID);
    item.sampleID = row.sampleID;
    if (row.sampleID && samples.contains(*row.sampleID)) {
        const SampleRow sample = samples.value(*row.sampleID);
        item.sampleName = sample.name;
        item.screenshotPath = sample.screenshotPath;
        item.sampleOwner = usernameOf(sample.userID);
    }
    item.collectionID = row.collectionID;
    if (row.collectionID && collections.contains(*row.collectionID)) {
        const CollectionRow collection = collections.value(*row.collectionID);
        item.collectionName = collection.name;
        item.collectionSlug = collection.slug;
        item.collectionOwner = usernameOf(collection.userID);
        item.collectionOwnerID = collection.userID;
    }
    item.bodyPreview = row.bodyPreview;
    return item;
}

} // namespace

QCoro::Task<> InboxStore::loadFor(Ticket ticket, QPointer<BackendClient> client)
{
    if (!client)
        co_return;
    const TableQuery query = client->from(QStringLiteral("notifications"))
                                 .select(QStringLiteral("id, type, is_read, created_at, sample_id, collection_id, actor_id, metadata"))
                                 .eq(QStringLiteral("recipient_id"), UuidText::upper(*ticket.user))
                                 .order(QStringLiteral("created_at"), OrderOptions{.ascending = false, .nullsFirst = false})
                                 .limit(pageSize);
    const BackendResult answer = co_await query.execute();
    const JsonFields::Field<QList<Row>> decoded = answer && answer->json.isArray()
                                                      ? JsonFields::list<Row>(answer->json, &decodeRow)
                                                      : JsonFields::Field<QList<Row>>(std::unexpected(DecodingError::wrongType));
    if (!decoded) {
        if (ticket.live()) {
            ticket.store->setLoadError(loadFailureSentence());
            ticket.store->setLoaded(true);
        }
        co_return;
    }
    const QList<Row> rows = decoded->value_or(QList<Row>());

    QList<QUuid> sampleIDs;
    QList<QUuid> collectionIDs;
    for (const Row &row : rows) {
        if (row.sampleID)
            sampleIDs.append(*row.sampleID);
        if (row.collectionID)
            collectionIDs.append(*row.collectionID);
    }
    QCoro::Task<QList<SampleRow>> samplesTask = fetchSampleRows(client, uuidStrings(sampleIDs));
    QCoro::Task<QList<CollectionRow>> collectionsTask = fetchCollectionRows(client, uuidStrings(collectionIDs));
    const QList<SampleRow> samples = co_await std::move(samplesTask);
    const QList<CollectionRow> collections = co_await std::move(collectionsTask);

    QList<QUuid> personIDs;
    for (const Row &row : rows) {
        if (row.actorID)
            personIDs.append(*row.actorID);
    }
    for (const SampleRow &sample : samples)
        personIDs.append(sample.userID);
    for (const CollectionRow &collection : collections)
        personIDs.append(collection.userID);
    QCoro::Task<QList<ReferencePerson>> peopleTask = fetchRows<ReferencePerson>(
        client, QStringLiteral("profiles"), QStringLiteral("id, username, display_name, avatar_path"),
        QStringLiteral("id"), uuidStrings(personIDs), &ReferencePerson::decode);
    const QList<ReferencePerson> people = co_await std::move(peopleTask);
    if (!ticket.live())
        co_return;

    const QHash<QUuid, ReferencePerson> peopleByID = firstByID(people);
    const QHash<QUuid, SampleRow> samplesByID = firstByID(samples);
    const QHash<QUuid, CollectionRow> collectionsByID = firstByID(collections);
    QList<InboxItem> items;
    items.reserve(rows.size());
    for (const Row &row : rows)
        items.append(itemOf(row, peopleByID, samplesByID, collectionsByID));
    ticket.store->setItems(items);

    QList<QUuid> followerIDs;
    for (const Row &row : rows) {
        if (row.type == QLatin1String("follow") && row.actorID)
            followerIDs.append(*row.actorID);
    }
    if (!followerIDs.isEmpty()) {
        const TableQuery follows = client->from(QStringLiteral("follows"))
                                       .select(QStringLiteral("following_id"))
                                       .eq(QStringLiteral("follower_id"), UuidText::upper(*ticket.user))
                                       .in(QStringLiteral("following_id"), uuidStrings(followerIDs));
        const BackendResult followed = co_await follows.execute();
        if (!ticket.live())
            co_return;
        if (followed && followed->json.isArray()) {
            const JsonFields::Field<QList<QUuid>> ids = JsonFields::list<QUuid>(followed->json, &FollowRow::followingID);
            if (ids)
                ticket.store->addFollowing(ids->value_or(QList<QUuid>()));
        }
    }
    const qsizetype unread = std::count_if(ticket.store->m_items.cbegin(), ticket.store->m_items.cend(),
                                           [](const InboxItem &item) { return !item.isRead; });
    ticket.store->setUnreadCount(int(unread));
    ticket.store->setLoadError(std::nullopt);
    ticket.store->setLoaded(true);
}
