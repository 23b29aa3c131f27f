#include "OnboardingService.h"

#include "BackendClient.h"
#include "BackendConnection.h"
#include "Clock.h"
#include "DiscoverService.h"
#include "JsonFields.h"
#include "LibraryPaging.h"
#include "ServiceEndpoints.h"
#include "UuidText.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QJsonObject>
#include <QSet>

namespace {

const QString samplesTable = QStringLiteral("samples");
const QString collectionsTable = QStringLiteral("collections");
const QString itemsTable = QStringLiteral("collection_items");
const QString savesTable = QStringLiteral("saves");
const QString sampleColumns = QStringLiteral(
    "id,name,category_name,screenshot_path,user_id,saves_count,"
    "profiles!samples_user_id_profiles_fkey!inner(username,display_name,avatar_path,is_profile_public)");

const OrderOptions newestFirst{.ascending = false, .nullsFirst = false};

// One row of "samples" with its embedded author, as a starter design.
std::expected<StarterDesign, DecodingError> decodeSample(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(DecodingError::wrongType);
    const QJsonObject row = value.toObject();
    StarterDesign design;
    QUuid owner;
    JsonFields::StrictReader reader;
    reader.required(design.item.id, JsonFields::uuid(row.value(QLatin1String("id"))));
    reader.withDefault(design.item.name, JsonFields::string(row.value(QLatin1String("name"))),
                       QStringLiteral("Untitled"));
    reader.optional(design.item.categoryName, JsonFields::string(row.value(QLatin1String("category_name"))));
    reader.optional(design.item.screenshotPath, JsonFields::string(row.value(QLatin1String("screenshot_path"))));
    reader.required(owner, JsonFields::uuid(row.value(QLatin1String("user_id"))));
    reader.optional(design.item.savesCount, JsonFields::integer(row.value(QLatin1String("saves_count"))));
    const QJsonValue profile = row.value(QLatin1String("profiles"));
    if (profile.isObject()) {
        const QJsonObject author = profile.toObject();
        reader.optional(design.item.authorUsername, JsonFields::string(author.value(QLatin1String("username"))));
        reader.optional(design.item.authorDisplayName,
                        JsonFields::string(author.value(QLatin1String("display_name"))));
        reader.optional(design.item.authorAvatarPath, JsonFields::string(author.value(QLatin1String("avatar_path"))));
    } else if (!profile.isUndefined() && !profile.isNull()) {
        return std::unexpected(DecodingError::wrongType);
    }
    if (reader.error())
        return std::unexpected(*reader.error());
    design.authorID = owner;
    return design;
}

std::expected<StarterCollection, DecodingError> decodeCollection(const QJsonValue &value)
{
    const QJsonObject row = value.toObject();
    StarterCollection collection;
    JsonFields::StrictReader reader;
    reader.required(collection.id, JsonFields::uuid(row.value(QLatin1String("id"))));
    reader.required(collection.name, JsonFields::string(row.value(QLatin1String("name"))));
    if (reader.error())
        return std::unexpected(*reader.error());
    return collection;
}

QList<StarterDesign> filteredToAllowed(const QList<StarterDesign> &designs, const QSet<QUuid> &allowed)
{
    QList<StarterDesign> kept;
    for (const StarterDesign &design : designs) {
        if (allowed.contains(design.item.id))
            kept.append(design);
    }
    return kept;
}

} // namespace

QString OnboardingService::SaveError::description() const
{
    switch (kind) {
    case Kind::signedOut: return QStringLiteral("Sign in to save designs.");
    case Kind::collection: return QStringLiteral("Your collection couldn’t be created. Please retry.");
    case Kind::save: return QStringLiteral("We couldn’t finish saving this design. Please retry.");
    case Kind::remove: return QStringLiteral("Couldn’t remove this design. Please retry.");
    }
    return {};
}

OnboardingService::OnboardingService(BackendClient *client, DiscoverService *discover, const Clock *clock)
    : m_client(client)
    , m_discover(discover)
    , m_clock(clock)
{
}

OnboardingService *OnboardingService::application()
{
    // Owned by the application object, which outlives every window.
    struct Holder : QObject
    {
        QNetworkAccessManager network;
        DiscoverService discover{&backendClient(), &network, ServiceEndpoints::current().webHost};
        OnboardingService service{&backendClient(), &discover, Clock::system()};
    };
    static QPointer<Holder> holder;
    if (!holder) {
        holder = new Holder;
        holder->setParent(QCoreApplication::instance());
    }
    return &holder->service;
}

std::optional<QUuid> OnboardingService::signedInUser() const
{
    if (!m_client)
        return std::nullopt;
    return LibraryPaging::signedInUserID(*m_client);
}

TableQuery OnboardingService::starterQuery(const std::optional<QUuid> &user) const
{
    TableQuery query = m_client->from(samplesTable)
                           .select(sampleColumns)
                           .eq(QStringLiteral("is_public"), QStringLiteral("true"))
                           .eq(QStringLiteral("is_archived"), QStringLiteral("false"))
                           .eq(QStringLiteral("profiles.is_profile_public"), QStringLiteral("true"))
                           .filter(QStringLiteral("screenshot_path"), QStringLiteral("not.is"), QStringLiteral("null"))
                           .filter(QStringLiteral("screenshot_path"), QStringLiteral("not.like"), QStringLiteral("motion/%"));
    if (user)
        query.neq(QStringLiteral("user_id"), UuidText::upper(*user));
    return query;
}

QCoro::Task<OnboardingService::Result<QList<StarterDesign>>> OnboardingService::readDesigns(TableQuery query)
{
    const BackendResult result = co_await query.execute();
    if (!result)
        co_return libraryFailure(result.error());
    co_return LibraryPaging::decodeRows<StarterDesign>(result->rows, &decodeSample);
}

QCoro::Task<QList<StarterDesign>> OnboardingService::motionDesigns(DiscoverService *discover, CancelToken cancel)
{
    if (!discover)
        co_return QList<StarterDesign>();
    const QString everything;
    QCoro::Task<DiscoverService::Result<DiscoverService::Page>> search
        = discover->search(everything, DiscoverSort::Value::popular, true, 0, cancel);
    const DiscoverService::Result<DiscoverService::Page> page = co_await std::move(search);
    QList<StarterDesign> designs;
    if (page) {
        for (const DiscoverItem &item : page->items)
            designs.append(StarterDesign{item, std::nullopt});
    }
    co_return designs;
}

QString OnboardingService::seed(const QUuid &user, const QDateTime &now)
{
    return UuidText::lower(user) + QLatin1Char(':') + now.toUTC().date().toString(Qt::ISODate);
}

QList<StarterDesign> OnboardingService::mix(const QList<StarterDesign> &mostSaved, const QList<StarterDesign> &newest)
{
    QList<StarterDesign> result;
    QSet<QUuid> taken;
    QHash<QUuid, int> authorCounts;
    while (result.size() < starterLength) {
        const bool newestFirst = result.size() % 4 == 3;
        const QList<StarterDesign> &first = newestFirst ? newest : mostSaved;
        const QList<StarterDesign> &second = newestFirst ? mostSaved : newest;
        if (!StarterDesign::pickNext(first, taken, authorCounts, result)
            && !StarterDesign::pickNext(second, taken, authorCounts, result))
            break;
    }
    return result;
}

QList<StarterDesign> OnboardingService::interleave(const QList<StarterDesign> &primary,
                                                   const QList<StarterDesign> &secondary, int limit)
{
    QList<StarterDesign> output;
    qsizetype next = 0;
    for (const StarterDesign &design : primary) {
        if (output.size() % 6 == 1 && next < secondary.size())
            output.append(secondary.at(next++));
        output.append(design);
    }
    output.append(secondary.mid(next));
    return output.mid(0, std::max(limit, 0));
}

QCoro::Task<OnboardingService::Result<QList<StarterDesign>>> OnboardingService::fetchStarterDesigns()
{
    const std::optional<QUuid> user = signedInUser();
    if (!m_client)
        co_return libraryFailure(CancellationError());
    const QString seedText = seed(user.value_or(QUuid::createUuid()), m_clock->now());
    const CancelToken cancel = CancelToken::create();

    TableQuery mostSavedQuery = starterQuery(user);
    mostSavedQuery.order(QStringLiteral("saves_count"), newestFirst)
        .order(QStringLiteral("created_at"), newestFirst)
        .limit(starterRowLimit);
    TableQuery newestQuery = starterQuery(user);
    newestQuery.order(QStringLiteral("created_at"), newestFirst).limit(starterRowLimit);

    QCoro::Task<Result<QList<StarterDesign>>> loadMostSaved = readDesigns(mostSavedQuery);
    QCoro::Task<Result<QList<StarterDesign>>> loadNewest = readDesigns(newestQuery);
    QCoro::Task<QList<StarterDesign>> loadMotion = motionDesigns(m_discover, cancel);

    const Result<QList<StarterDesign>> mostSaved = co_await std::move(loadMostSaved);
    if (!mostSaved) {
        cancel.cancel();
        co_return std::unexpected(mostSaved.error());
    }
    const Result<QList<StarterDesign>> newest = co_await std::move(loadNewest);
    if (!newest) {
        cancel.cancel();
        co_return std::unexpected(newest.error());
    }
    const QList<StarterDesign> motion = co_await std::move(loadMotion);

    QSet<QUuid> allowed;
    for (const StarterDesign &design : StarterDesign::deduplicated(*mostSaved + *newest))
        allowed.insert(design.item.id);
    const QList<StarterDesign> mixed = mix(StarterDesign::seededOrder(*mostSaved, seedText),
                                           StarterDesign::seededOrder(*newest, seedText));
    co_return interleave(filteredToAllowed(mixed, allowed), StarterDesign::seededOrder(motion, seedText),
                         starterLength);
}

QCoro::Task<OnboardingService::Result<OnboardingService::OlderPage>>
OnboardingService::fetchOlderStarterDesigns(int offset, QDateTime cutoff)
{
    if (!m_client)
        co_return libraryFailure(CancellationError());
    TableQuery query = starterQuery(signedInUser());
    query.lte(QStringLiteral("created_at"), cutoff.toUTC().toString(Qt::ISODate))
        .order(QStringLiteral("created_at"), newestFirst)
        .order(QStringLiteral("id"), newestFirst)
        .range(offset, offset + olderPageRows - 1);
    const BackendResult result = co_await query.execute();
    if (!result)
        co_return libraryFailure(result.error());
    const Result<QList<StarterDesign>> rows = LibraryPaging::decodeRows<StarterDesign>(result->rows, &decodeSample);
    if (!rows)
        co_return std::unexpected(rows.error());
    co_return OlderPage{StarterDesign::deduplicated(*rows), result->rows.size() == olderPageRows};
}

QCoro::Task<OnboardingService::Result<std::optional<StarterCollection>>>
OnboardingService::findFirstCollection(QPointer<BackendClient> client, QUuid user)
{
    if (!client)
        co_return libraryFailure(CancellationError());
    const TableQuery query = client->from(collectionsTable)
                                 .select(QStringLiteral("id,name"))
                                 .eq(QStringLiteral("user_id"), UuidText::upper(user))
                                 .eq(QStringLiteral("slug"), QLatin1String(firstCollectionSlug))
                                 .limit(1);
    const BackendResult result = co_await query.execute();
    if (!result)
        co_return libraryFailure(result.error());
    const Result<QList<StarterCollection>> rows
        = LibraryPaging::decodeRows<StarterCollection>(result->rows, &decodeCollection);
    if (!rows)
        co_return std::unexpected(rows.error());
    if (rows->isEmpty())
        co_return std::optional<StarterCollection>();
    co_return std::optional<StarterCollection>(rows->first());
}

QCoro::Task<OnboardingService::Result<OnboardingService::CollectionState>> OnboardingService::fetchCollectionState()
{
    const std::optional<QUuid> user = signedInUser();
    if (!user)
        co_return CollectionState();
    const Result<std::optional<StarterCollection>> found = co_await findFirstCollection(m_client, *user);
    if (!found)
        co_return std::unexpected(found.error());
    if (!*found || !m_client)
        co_return CollectionState();
    const TableQuery query = m_client->from(itemsTable)
                                 .select(QStringLiteral("sample_id, samples(") + sampleColumns + QLatin1Char(')'))
                                 .eq(QStringLiteral("collection_id"), UuidText::upper((*found)->id))
                                 .order(QStringLiteral("position"), OrderOptions{.ascending = true, .nullsFirst = false});
    const BackendResult result = co_await query.execute();
    if (!result)
        co_return libraryFailure(result.error());
    CollectionState state{**found, {}, {}};
    for (const QJsonValue &value : result->rows) {
        const QJsonObject row = value.toObject();
        const JsonFields::Field<QUuid> sample = JsonFields::uuid(row.value(QLatin1String("sample_id")));
        if (!sample || !*sample)
            co_return libraryFailure(sample ? DecodingError::missingValue : sample.error());
        const QJsonValue embedded = row.value(QLatin1String("samples"));
        if (!embedded.isNull() && !embedded.isUndefined()) {
            const std::expected<StarterDesign, DecodingError> design = decodeSample(embedded);
            if (!design)
                co_return libraryFailure(design.error());
            state.collected.append(*design);
        }
        state.savedIDs.append(**sample);
    }
    co_return state;
}

QCoro::Task<std::expected<StarterCollection, OnboardingService::SaveError>>
OnboardingService::collect(StarterDesign design, std::optional<StarterCollection> collection)
{
    using Kind = SaveError::Kind;
    const std::optional<QUuid> user = signedInUser();
    if (!user)
        co_return std::unexpected(SaveError{Kind::signedOut});
    const QString userText = UuidText::upper(*user);
    const QString designText = UuidText::upper(design.item.id);
    if (!collection) {
        const QJsonObject row{{QStringLiteral("user_id"), userText},
                              {QStringLiteral("name"), QLatin1String(firstCollectionName)},
                              {QStringLiteral("slug"), QLatin1String(firstCollectionSlug)},
                              {QStringLiteral("is_public"), true}};
        const TableQuery create = m_client->from(collectionsTable)
                                      .upsert(row, {.onConflict = {QStringLiteral("user_id"), QStringLiteral("slug")},
                                                    .ignoreDuplicates = true});
        const BackendResult created = co_await create.execute();
        if (!created)
            co_return std::unexpected(SaveError{Kind::collection});
        const Result<std::optional<StarterCollection>> found = co_await findFirstCollection(m_client, *user);
        if (!found || !*found)
            co_return std::unexpected(SaveError{Kind::collection});
        collection = **found;
    }
    if (!m_client)
        co_return std::unexpected(SaveError{Kind::save});
    const QJsonObject save{{QStringLiteral("user_id"), userText}, {QStringLiteral("sample_id"), designText}};
    const TableQuery saving = m_client->from(savesTable)
                                  .upsert(save, {.onConflict = {QStringLiteral("user_id"), QStringLiteral("sample_id")},
                                                 .ignoreDuplicates = true});
    const BackendResult saved = co_await saving.execute();
    if (!saved || !m_client)
        co_return std::unexpected(SaveError{Kind::save});
    const QJsonObject item{{QStringLiteral("collection_id"), UuidText::upper(collection->id)},
                           {QStringLiteral("sample_id"), designText}};
    const TableQuery adding = m_client->from(itemsTable)
                                  .upsert(item, {.onConflict = {QStringLiteral("collection_id"),
                                                                QStringLiteral("sample_id")},
                                                 .ignoreDuplicates = true});
    const BackendResult added = co_await adding.execute();
    if (!added)
        co_return std::unexpected(SaveError{Kind::save});
    co_return *collection;
}

QCoro::Task<std::expected<void, OnboardingService::SaveError>>
OnboardingService::uncollect(StarterDesign design, StarterCollection collection)
{
    using Kind = SaveError::Kind;
    const std::optional<QUuid> user = signedInUser();
    if (!user)
        co_return std::unexpected(SaveError{Kind::signedOut});
    const QString userText = UuidText::upper(*user);
    const QString designText = UuidText::upper(design.item.id);
    const TableQuery removing = m_client->from(itemsTable)
                                    .remove()
                                    .eq(QStringLiteral("collection_id"), UuidText::upper(collection.id))
                                    .eq(QStringLiteral("sample_id"), designText);
    const BackendResult removed = co_await removing.execute();
    if (!removed)
        co_return std::unexpected(SaveError{Kind::remove, false});
    const SaveError afterItem{Kind::remove, true};
    if (!m_client)
        co_return std::unexpected(afterItem);
    const TableQuery checking = m_client->from(itemsTable)
                                    .select(QStringLiteral("collection_id, collections!inner(user_id)"))
                                    .eq(QStringLiteral("sample_id"), designText)
                                    .eq(QStringLiteral("collections.user_id"), userText)
                                    .limit(1);
    const BackendResult elsewhere = co_await checking.execute();
    if (!elsewhere)
        co_return std::unexpected(afterItem);
    for (const QJsonValue &row : elsewhere->rows) {
        const JsonFields::Field<QUuid> other = JsonFields::uuid(row.toObject().value(QLatin1String("collection_id")));
        if (!other || !*other)
            co_return std::unexpected(afterItem);
    }
    if (!elsewhere->rows.isEmpty())
        co_return {};
    if (!m_client)
        co_return std::unexpected(afterItem);
    const TableQuery unsaving = m_client->from(savesTable)
                                    .remove()
                                    .eq(QStringLiteral("user_id"), userText)
                                    .eq(QStringLiteral("sample_id"), designText);
    const BackendResult unsaved = co_await unsaving.execute();
    if (!unsaved)
        co_return std::unexpected(afterItem);
    co_return {};
}
