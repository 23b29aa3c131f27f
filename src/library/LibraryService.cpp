#include "LibraryService.h"

#include "BackendClient.h"
#include "BackendConnection.h"
#include "PortfolioService.h"
#include "SampleCategory.h"
#include "UuidText.h"

#include <QDebug>
#include <QPointer>

namespace {

using RatedCounts = std::expected<QHash<QString, int>, QString>;

QCoro::Task<RatedCounts> ratedCountsUnavailable()
{
    co_return std::unexpected(LibraryService::ratedCountsUnavailableMessage);
}

} // namespace

LibraryService::LibraryService(QObject *parent)
    : LibraryService(backendClient(), PortfolioService::shared(), parent)
{
}

LibraryService::LibraryService(BackendClient &client, PortfolioService &portfolio, QObject *parent)
    : QObject(parent)
    , m_client(&client)
    , m_portfolio(&portfolio)
    , m_countsRequestID(QUuid::createUuid())
{
}

LibraryService::~LibraryService() = default;

CategoryCounts LibraryService::countsForCategory(const std::optional<QString> &category) const
{
    if (category)
        return m_categoryCounts.value(*category);
    CategoryCounts total;
    for (const CategoryCounts &counts : m_categoryCounts)
        total += counts;
    return total;
}

void LibraryService::setCategoryCounts(const QHash<QString, CategoryCounts> &counts)
{
    if (counts == m_categoryCounts)
        return;
    m_categoryCounts = counts;
    Q_EMIT categoryCountsChanged();
}

void LibraryService::setIsLoadingCounts(bool loading)
{
    if (loading == m_isLoadingCounts)
        return;
    m_isLoadingCounts = loading;
    Q_EMIT isLoadingCountsChanged();
}

void LibraryService::setCountsError(const std::optional<QString> &error)
{
    if (error == m_countsError)
        return;
    m_countsError = error;
    Q_EMIT countsErrorChanged();
}

void LibraryService::failCounts(const QUuid &requestID, const QString &error)
{
    if (requestID != m_countsRequestID)
        return;
    setCountsError(error);
    setIsLoadingCounts(false);
}

QCoro::Task<> LibraryService::refreshCounts(QList<Sample> ownSamples, QList<SavedSample> savedSamples)
{
    const QPointer<LibraryService> self(this);
    const QUuid requestID = QUuid::createUuid();
    m_countsRequestID = requestID;
    setIsLoadingCounts(true);

    QHash<QString, CategoryCounts> counts;
    for (const Sample &sample : std::as_const(ownSamples)) {
        if (!sample.isArchived)
            ++counts[sample.categoryName].yours;
    }
    for (const SavedSample &save : std::as_const(savedSamples))
        ++counts[save.categoryName].bookmarked;

    // Both reads start here and run side by side.
    QCoro::Task<RatedCounts> ratedRead = m_fetchRatedCategoryCounts ? m_fetchRatedCategoryCounts()
                                                                     : ratedCountsUnavailable();
    QCoro::Task<PortfolioService::Result<QList<PortfolioProject>>> portfolioRead = m_portfolio->fetchProjects();
    const RatedCounts rated = co_await std::move(ratedRead);
    const PortfolioService::Result<QList<PortfolioProject>> projects = co_await std::move(portfolioRead);
    if (!self || requestID != m_countsRequestID)
        co_return;
    if (!rated) {
        failCounts(requestID, rated.error());
        co_return;
    }
    if (!projects) {
        // A cancelled read (the account changed meanwhile) counts nothing and reports nothing.
        if (projects.error().isCancelled())
            setIsLoadingCounts(false);
        else
            failCounts(requestID, projects.error().message());
        co_return;
    }

    for (auto it = rated->cbegin(); it != rated->cend(); ++it)
        counts[it.key()].rated += it.value();
    for (const PortfolioProject &project : *projects) {
        for (const PortfolioItem &item : project.items.value_or(QList<PortfolioItem>()))
            ++counts[SampleCategory::normalizedName(item.categoryName)].portfolio;
    }
    setCategoryCounts(counts);
    setCountsError(std::nullopt);
    setIsLoadingCounts(false);
}

QCoro::Task<bool> LibraryService::updatePortfolioCategory(QUuid itemID, QString categoryName)
{
    const QJsonObject values{{QStringLiteral("category_name"), SampleCategory::normalizedName(categoryName)}};
    const TableQuery update = m_client->from(QStringLiteral("portfolio_items"))
                                  .update(values)
                                  .eq(QStringLiteral("id"), UuidText::upper(itemID))
                                  .select(QStringLiteral("id"));
    const BackendResult result = co_await update.execute();
    QString failure;
    if (!result)
        failure = result.error().message.isEmpty() ? message(result.error().kind) : result.error().message;
    else if (result->rows.isEmpty())
        failure = QStringLiteral("No portfolio item was updated.");
    if (failure.isEmpty())
        co_return true;
    qInfo().noquote() << QStringLiteral("[LibraryService] updatePortfolioCategory failed: ") + failure;
    co_return false;
}
