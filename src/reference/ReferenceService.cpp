// The design's detail and author, and the public collections that hold it.

#include "ReferenceService.h"

#include "BackendClient.h"
#include "FlexibleTags.h"
#include "JSONDocument.h"
#include "JsonFields.h"
#include "LibraryPaging.h"
#include "UuidText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace ReferenceService {

namespace {

const QString profileColumns = QStringLiteral("id, username, display_name, avatar_path");

// The lenient tags columns: absent for a missing key or null, a (maybe empty) list otherwise.
std::optional<QStringList> tagsColumn(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return FlexibleTags::decode(value);
}

std::optional<DesignTokens> tokensColumn(const QJsonValue &value)
{
    const JSONDocument document = JSONDocument::decode(value);
    if (!document.data)
        return std::nullopt;
    std::expected<DesignTokens, DecodingError> tokens = DesignTokens::fromJson(*document.data);
    if (!tokens)
        return std::nullopt;
    return *tokens;
}

std::expected<ReferenceDetail, DecodingError> decodeDetail(const QJsonObject &row, const QDateTime &now)
{
    ReferenceDetail detail;
    std::optional<bool> isPublic;
    std::optional<QDateTime> createdAt;
    std::optional<qint64> saves;
    std::optional<qint64> views;
    JsonFields::StrictReader reader;
    reader.required(detail.name, JsonFields::string(row.value(QLatin1String("name"))));
    reader.optional(detail.note, JsonFields::string(row.value(QLatin1String("note"))));
    reader.optional(detail.categoryName, JsonFields::string(row.value(QLatin1String("category_name"))));
    reader.optional(detail.platform, JsonFields::string(row.value(QLatin1String("platform"))));
    reader.optional(isPublic, JsonFields::boolean(row.value(QLatin1String("is_public"))));
    reader.optional(detail.sourceURL, JsonFields::string(row.value(QLatin1String("source_url"))));
    reader.optional(createdAt, JsonFields::isoDate(row.value(QLatin1String("created_at"))));
    reader.optional(saves, JsonFields::integer(row.value(QLatin1String("saves_count"))));
    reader.optional(views, JsonFields::integer(row.value(QLatin1String("views_count"))));
    reader.required(detail.userID, JsonFields::uuid(row.value(QLatin1String("user_id"))));
    if (reader.error())
        return std::unexpected(*reader.error());
    detail.isPublic = isPublic.value_or(false);
    detail.createdAt = createdAt.value_or(now);
    detail.savesCount = saves.value_or(0);
    detail.viewsCount = views.value_or(0);
    detail.tokens = tokensColumn(row.value(QLatin1String("tokens_data")));

    const std::optional<QStringList> tagsRaw = tagsColumn(row.value(QLatin1String("tags_raw")));
    const std::optional<QStringList> styleTags = tagsColumn(row.value(QLatin1String("style_tags")));
    if (tagsRaw)
        detail.tags = *tagsRaw;
    else if (styleTags && !styleTags->isEmpty())
        detail.tags = *styleTags;
    else if (detail.tokens)
        detail.tags = detail.tokens->suggestedTags;
    return detail;
}

// The owner's profile as this person may see it: none with `isPrivate` when the service has
// no profile to show them (a private one), none alone when it could not be read.
struct AuthorLookup
{
    std::optional<ReferenceAuthor> author;
    bool isPrivate = false;
};

QCoro::Task<AuthorLookup> fetchAuthor(BackendClient *client, QUuid userID, CancelToken cancel)
{
    const TableQuery query = client->from(QStringLiteral("profiles"))
                                 .select(profileColumns)
                                 .eq(QStringLiteral("id"), UuidText::upper(userID))
                                 .single();
    const BackendResult answer = co_await query.execute(cancel);
    // No row at all (PGRST116): the profile is there but not for this person.
    if (!answer)
        co_return AuthorLookup{std::nullopt, answer.error().code == QLatin1String("PGRST116")};
    if (answer->object.isEmpty())
        co_return AuthorLookup{};
    const std::expected<ReferencePerson, DecodingError> person = ReferencePerson::decode(answer->object);
    if (!person || !JsonFields::tolerant(JsonFields::uuid(answer->object.value(QLatin1String("id")))))
        co_return AuthorLookup{};
    co_return AuthorLookup{ReferenceAuthor{*person}, false};
}

struct EmbeddedCollection
{
    QUuid id;
    QString name;
    std::optional<QString> slug;
    std::optional<qint64> itemCount;
    QUuid userID;
    std::optional<QUuid> coverSampleID;
};

std::expected<EmbeddedCollection, DecodingError> decodeItem(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonValue embedded = value.toObject().value(QLatin1String("collections"));
    if (!embedded.isObject())
        return std::unexpected(embedded.isUndefined() || embedded.isNull() ? DecodingError::missingValue
                                                                            : DecodingError::wrongType);
    const QJsonObject row = embedded.toObject();
    EmbeddedCollection collection;
    JsonFields::StrictReader reader;
    reader.required(collection.id, JsonFields::uuid(row.value(QLatin1String("id"))));
    reader.required(collection.name, JsonFields::string(row.value(QLatin1String("name"))));
    reader.optional(collection.slug, JsonFields::string(row.value(QLatin1String("slug"))));
    reader.optional(collection.itemCount, JsonFields::integer(row.value(QLatin1String("item_count"))));
    reader.required(collection.userID, JsonFields::uuid(row.value(QLatin1String("user_id"))));
    reader.optional(collection.coverSampleID, JsonFields::uuid(row.value(QLatin1String("cover_sample_id"))));
    if (reader.error())
        return std::unexpected(*reader.error());
    return collection;
}

struct Cover
{
    QUuid id;
    std::optional<QString> screenshotPath;
};

std::expected<Cover, DecodingError> decodeCover(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject row = value.toObject();
    Cover cover;
    JsonFields::StrictReader reader;
    reader.required(cover.id, JsonFields::uuid(row.value(QLatin1String("id"))));
    reader.optional(cover.screenshotPath, JsonFields::string(row.value(QLatin1String("screenshot_path"))));
    if (reader.error())
        return std::unexpected(*reader.error());
    return cover;
}

QStringList upperIDs(const QList<QUuid> &ids)
{
    QStringList texts;
    for (const QUuid &id : ids)
        texts.append(UuidText::upper(id));
    return texts;
}

// Rows of `query` decoded with `decode`; empty on any failure.
template<typename T, typename Decode>
QCoro::Task<QList<T>> lookup(TableQuery query, Decode decode, CancelToken cancel)
{
    const BackendResult answer = co_await query.execute(cancel);
    if (!answer)
        co_return QList<T>();
    std::expected<QList<T>, LibraryFailure> rows = LibraryPaging::decodeRows<T>(answer->rows, decode);
    co_return rows ? *rows : QList<T>();
}

QCoro::Task<QList<ReferencePerson>> fetchOwners(BackendClient *client, QList<QUuid> ids, CancelToken cancel)
{
    TableQuery query = client->from(QStringLiteral("profiles")).select(profileColumns);
    query.in(QStringLiteral("id"), upperIDs(ids));
    QCoro::Task<QList<ReferencePerson>> ownersTask = lookup<ReferencePerson>(std::move(query), &ReferencePerson::decode, cancel);
    QList<ReferencePerson> owners = co_await std::move(ownersTask);
    co_return owners;
}

QCoro::Task<QList<Cover>> fetchCovers(BackendClient *client, QList<QUuid> ids, CancelToken cancel)
{
    if (ids.isEmpty())
        co_return QList<Cover>();
    TableQuery query = client->from(QStringLiteral("samples")).select(QStringLiteral("id, screenshot_path"));
    query.in(QStringLiteral("id"), upperIDs(ids));
    QCoro::Task<QList<Cover>> coversTask = lookup<Cover>(std::move(query), &decodeCover, cancel);
    QList<Cover> covers = co_await std::move(coversTask);
    co_return covers;
}

ReferenceCollectionLink linkOf(const EmbeddedCollection &collection, const QList<ReferencePerson> &owners,
                               const QList<Cover> &covers)
{
    ReferenceCollectionLink link{collection.id, collection.name, collection.slug, collection.itemCount.value_or(0),
                                 std::nullopt, std::nullopt};
    if (collection.coverSampleID) {
        const auto cover = std::find_if(covers.cbegin(), covers.cend(),
                                        [&](const Cover &c) { return c.id == *collection.coverSampleID; });
        if (cover != covers.cend())
            link.coverPath = cover->screenshotPath;
    }
    const auto owner = std::find_if(owners.cbegin(), owners.cend(),
                                    [&](const ReferencePerson &p) { return p.id == collection.userID; });
    if (owner != owners.cend())
        link.owner = *owner;
    return link;
}

} // namespace

std::optional<QUuid> signedInUser(const BackendClient *client)
{
    return client ? LibraryPaging::signedInUserID(*client) : std::nullopt;
}

QCoro::Task<Result<Detail>> fetchDetail(BackendClient *client, QUuid designID, CancelToken cancel)
{
    const TableQuery query = client->from(QStringLiteral("samples"))
                                 .select(QStringLiteral("name, note, category_name, platform, tags_raw, style_tags, "
                                                        "is_public, source_url, tokens_data, created_at, saves_count, "
                                                        "views_count, user_id"))
                                 .eq(QStringLiteral("id"), UuidText::upper(designID))
                                 .single();
    const BackendResult answer = co_await query.execute(cancel);
    if (!answer)
        co_return libraryFailure(answer.error());
    std::expected<ReferenceDetail, DecodingError> detail = decodeDetail(answer->object, client->options().clock->now());
    if (!detail)
        co_return libraryFailure(detail.error());
    QCoro::Task<AuthorLookup> authorTask = fetchAuthor(client, detail->userID, cancel);
    AuthorLookup author = co_await std::move(authorTask);
    co_return Detail{std::move(*detail), std::move(author.author), author.isPrivate};
}

QCoro::Task<Result<Page<ReferenceCollectionLink>>> fetchCollections(BackendClient *client, QUuid designID,
                                                                    CancelToken cancel)
{
    const TableQuery query
        = client->from(QStringLiteral("collection_items"))
              .select(QStringLiteral("collection_id, added_at, collections!inner(id, name, slug, item_count, is_public, "
                                     "user_id, cover_sample_id)"))
              .count()
              .eq(QStringLiteral("sample_id"), UuidText::upper(designID))
              .eq(QStringLiteral("collections.is_public"), QStringLiteral("true"))
              .order(QStringLiteral("added_at"), OrderOptions{.ascending = false})
              .order(QStringLiteral("collection_id"))
              .range(0, 23);
    const BackendResult answer = co_await query.execute(cancel);
    if (!answer)
        co_return libraryFailure(answer.error());
    std::expected<QList<EmbeddedCollection>, LibraryFailure> items
        = LibraryPaging::decodeRows<EmbeddedCollection>(answer->rows, &decodeItem);
    if (!items)
        co_return std::unexpected(items.error());
    if (items->isEmpty())
        co_return Page<ReferenceCollectionLink>{{}, answer->count.value_or(0)};

    QList<QUuid> ownerIDs;
    QList<QUuid> coverIDs;
    for (const EmbeddedCollection &item : *items) {
        if (!ownerIDs.contains(item.userID))
            ownerIDs.append(item.userID);
        if (item.coverSampleID && !coverIDs.contains(*item.coverSampleID))
            coverIDs.append(*item.coverSampleID);
    }
    // Both lookups are in flight together.
    QCoro::Task<QList<ReferencePerson>> ownersTask = fetchOwners(client, ownerIDs, cancel);
    QCoro::Task<QList<Cover>> coversTask = fetchCovers(client, coverIDs, cancel);
    const QList<ReferencePerson> owners = co_await std::move(ownersTask);
    const QList<Cover> covers = co_await std::move(coversTask);

    Page<ReferenceCollectionLink> page;
    for (const EmbeddedCollection &item : *items)
        page.items.append(linkOf(item, owners, covers));
    page.total = answer->count.value_or(page.items.size());
    co_return page;
}

} // namespace ReferenceService
