#include "PortfolioService.h"

#include "BackendClient.h"
#include "BackendConnection.h"
#include "JsonFields.h"
#include "LibraryPaging.h"
#include "SampleCategory.h"
#include "UuidText.h"

#include <QHash>
#include <QJsonArray>
#include <QPointer>

using LibraryPaging::decodeRows;
using LibraryPaging::signedInUserID;

namespace {

const QString projectsTable = QStringLiteral("portfolio_projects");
const QString portfolioItemsTable = QStringLiteral("portfolio_items");

LibraryFailure notSignedIn()
{
    return LibraryFailure(BackendError::make(BackendErrorKind::NotSignedIn));
}

// The read order of projects and items; "id" last keeps pages stable.
TableQuery ordered(TableQuery query)
{
    query.order(QStringLiteral("sort_order")).order(QStringLiteral("created_at")).order(QStringLiteral("id"));
    return query;
}

} // namespace

PortfolioService &PortfolioService::shared()
{
    static PortfolioService *const instance = new PortfolioService(backendClient());
    return *instance;
}

PortfolioService::PortfolioService(BackendClient &client, QObject *parent)
    : QObject(parent)
    , m_client(&client)
{
}

PortfolioService::~PortfolioService() = default;

QString PortfolioService::imagePath(const QUuid &userId, const QUuid &imageId)
{
    return UuidText::lower(userId) + QLatin1Char('/') + UuidText::lower(imageId) + QStringLiteral(".png");
}

QCoro::Task<PortfolioService::Result<QList<PortfolioProject>>> PortfolioService::fetchProjects(CancelToken cancel)
{
    const QPointer<PortfolioService> self(this);
    const std::optional<QUuid> user = signedInUserID(*m_client);
    if (!user)
        co_return QList<PortfolioProject>();
    const QString owner = UuidText::upper(*user);
    TableQuery projectsQuery = ordered(m_client->from(projectsTable).select().eq(QStringLiteral("user_id"), owner));
    TableQuery itemsQuery = ordered(m_client->from(portfolioItemsTable).select().eq(QStringLiteral("user_id"), owner));
    // Both reads start here and run side by side.
    QCoro::Task<std::expected<QJsonArray, LibraryFailure>> projectsRead
        = LibraryPaging::fetchAllRows(m_client, std::move(projectsQuery), user, cancel);
    QCoro::Task<std::expected<QJsonArray, LibraryFailure>> itemsRead
        = LibraryPaging::fetchAllRows(m_client, std::move(itemsQuery), user, cancel);
    const std::expected<QJsonArray, LibraryFailure> projectRows = co_await std::move(projectsRead);
    const std::expected<QJsonArray, LibraryFailure> itemRows = co_await std::move(itemsRead);
    if (!projectRows)
        co_return std::unexpected(projectRows.error());
    if (!itemRows)
        co_return std::unexpected(itemRows.error());
    if (!self || cancel.isCancelled() || signedInUserID(*m_client) != user)
        co_return libraryFailure(CancellationError());

    Result<QList<PortfolioProject>> projects = decodeRows<PortfolioProject>(*projectRows, &PortfolioProject::decode);
    if (!projects)
        co_return std::unexpected(projects.error());
    const Result<QList<PortfolioItem>> items = decodeRows<PortfolioItem>(*itemRows, &PortfolioItem::decode);
    if (!items)
        co_return std::unexpected(items.error());
    QHash<QUuid, QList<PortfolioItem>> byProject;
    for (const PortfolioItem &item : *items)
        byProject[item.projectId].append(item);
    for (PortfolioProject &project : *projects)
        project.items = byProject.value(project.id);
    co_return std::move(*projects);
}

QCoro::Task<PortfolioService::Result<std::optional<qint64>>>
PortfolioService::highestSortOrder(QString table, QString column, QString value)
{
    const TableQuery query = m_client->from(table)
                                 .select(QStringLiteral("sort_order"))
                                 .eq(column, value)
                                 .order(QStringLiteral("sort_order"), OrderOptions{.ascending = false})
                                 .limit(1);
    const BackendResult result = co_await query.execute();
    if (!result)
        co_return libraryFailure(result.error());
    if (result->rows.isEmpty())
        co_return std::optional<qint64>();
    const JsonFields::Field<qint64> order = JsonFields::integer(result->rows.first().toObject().value(QLatin1String("sort_order")));
    if (!order)
        co_return libraryFailure(order.error());
    co_return *order;
}

QCoro::Task<PortfolioService::Result<PortfolioProject>>
PortfolioService::createProject(QString title, std::optional<QString> description, bool isPublic)
{
    const QPointer<PortfolioService> self(this);
    const std::optional<QUuid> user = signedInUserID(*m_client);
    if (!user)
        co_return std::unexpected(notSignedIn());
    const QString owner = UuidText::upper(*user);
    const Result<std::optional<qint64>> highest = co_await highestSortOrder(projectsTable, QStringLiteral("user_id"), owner);
    if (!highest)
        co_return std::unexpected(highest.error());
    if (!self)
        co_return libraryFailure(CancellationError());
    if (signedInUserID(*m_client) != user)
        co_return std::unexpected(notSignedIn());

    QJsonObject row{{QStringLiteral("id"), UuidText::upper(QUuid::createUuid())},
                    {QStringLiteral("user_id"), owner},
                    {QStringLiteral("title"), title},
                    {QStringLiteral("is_public"), isPublic},
                    {QStringLiteral("sort_order"), highest->has_value() ? **highest + 1 : 0}};
    if (description)
        row.insert(QStringLiteral("description"), *description);
    const TableQuery insert = m_client->from(projectsTable).insert(row).select().single();
    const BackendResult result = co_await insert.execute();
    if (!result)
        co_return libraryFailure(result.error());
    std::expected<PortfolioProject, DecodingError> project = PortfolioProject::decode(result->object);
    if (!project)
        co_return libraryFailure(project.error());
    if (!project->items)
        project->items = QList<PortfolioItem>();
    co_return std::move(*project);
}

QCoro::Task<PortfolioService::Result<PortfolioItem>>
PortfolioService::addItem(PortfolioProject project, QUuid imageId, QByteArray png, std::optional<QString> title,
                          std::optional<QString> description, QString categoryName,
                          std::optional<DesignTokens> tokens, QStringList tags, bool isPublic)
{
    const QPointer<PortfolioService> self(this);
    const std::optional<QUuid> user = signedInUserID(*m_client);
    if (!user)
        co_return std::unexpected(notSignedIn());

    QJsonObject row{{QStringLiteral("id"), UuidText::upper(imageId)},
                    {QStringLiteral("project_id"), UuidText::upper(project.id)},
                    {QStringLiteral("user_id"), UuidText::upper(*user)},
                    {QStringLiteral("title"), title.value_or(QStringLiteral("Untitled"))},
                    {QStringLiteral("is_public"), isPublic}};
    if (description)
        row.insert(QStringLiteral("description"), *description);
    row.insert(QStringLiteral("category_name"), SampleCategory::normalizedName(categoryName));
    if (!tags.isEmpty())
        row.insert(QStringLiteral("tags"), QJsonArray::fromStringList(tags));
    if (tokens) {
        const std::expected<QJsonObject, EncodingError> encoded = tokens->encode();
        if (!encoded)
            co_return libraryFailure(encoded.error());
        row.insert(QStringLiteral("tokens_data"), *encoded);
    }

    const QString path = imagePath(*user, imageId);
    UploadOptions options;
    options.contentType = QStringLiteral("image/png");
    options.cacheControl = QStringLiteral("3600");
    const StorageBucket bucket = m_client->storage(storageBucket);
    const BackendResult uploaded = co_await bucket.upload(path, png, options);
    if (!uploaded)
        co_return libraryFailure(uploaded.error());
    if (!self || signedInUserID(*m_client) != user)
        co_return std::unexpected(notSignedIn());
    row.insert(QStringLiteral("image_path"), path);

    const Result<std::optional<qint64>> highest
        = co_await highestSortOrder(portfolioItemsTable, QStringLiteral("project_id"), UuidText::upper(project.id));
    if (!highest)
        co_return std::unexpected(highest.error());
    if (!self || signedInUserID(*m_client) != user)
        co_return std::unexpected(notSignedIn());
    row.insert(QStringLiteral("sort_order"), highest->has_value() ? **highest + 1 : 0);

    const TableQuery insert = m_client->from(portfolioItemsTable).insert(row).select().single();
    const BackendResult result = co_await insert.execute();
    if (!result)
        co_return libraryFailure(result.error());
    std::expected<PortfolioItem, DecodingError> item = PortfolioItem::decode(result->object);
    if (!item)
        co_return libraryFailure(item.error());
    co_return std::move(*item);
}
