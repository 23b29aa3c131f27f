#include "DiscoverStore.h"

#include "BackendConnection.h"
#include "ServiceEndpoints.h"

#include <QNetworkAccessManager>

DiscoverStore::DiscoverStore(QObject *parent)
    : QObject(parent)
    , m_clock(Clock::system())
{
}

DiscoverStore::DiscoverStore(DiscoverService *service, const Clock *clock, QObject *parent)
    : QObject(parent)
    , m_service(service)
    , m_clock(clock)
{
}

DiscoverStore::~DiscoverStore() = default;

QString DiscoverStore::loadFailureSentence()
{
    return QStringLiteral("Check your connection and try again.");
}

// The application's service, made on first use.
DiscoverService *DiscoverStore::service()
{
    if (!m_service) {
        m_network = std::make_unique<QNetworkAccessManager>();
        m_ownService = std::make_unique<DiscoverService>(&backendClient(), m_network.get(),
                                                         ServiceEndpoints::current().webHost);
        m_service = m_ownService.get();
    }
    return m_service;
}

void DiscoverStore::setMotionOnly(bool motionOnly)
{
    if (m_motionOnly == motionOnly)
        return;
    m_motionOnly = motionOnly;
    Q_EMIT motionOnlyChanged();
    Q_EMIT requestKeyChanged();
}

void DiscoverStore::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
}

void DiscoverStore::setSubmittedQuery(const QString &query)
{
    if (m_submittedQuery == query)
        return;
    m_submittedQuery = query;
    Q_EMIT submittedQueryChanged();
    Q_EMIT requestKeyChanged();
}

void DiscoverStore::setSort(DiscoverSort::Value sort)
{
    if (m_sort == sort)
        return;
    m_sort = sort;
    Q_EMIT sortChanged();
    Q_EMIT requestKeyChanged();
}

void DiscoverStore::setSortName(const QString &name)
{
    if (const std::optional<DiscoverSort::Value> sort = DiscoverSort::fromRawValue(name))
        setSort(*sort);
}

void DiscoverStore::setItems(const QList<DiscoverItem> &items)
{
    if (m_items == items)
        return;
    m_items = items;
    Q_EMIT itemsChanged();
}

void DiscoverStore::setHasMore(bool hasMore)
{
    if (m_hasMore == hasMore)
        return;
    m_hasMore = hasMore;
    Q_EMIT hasMoreChanged();
}

void DiscoverStore::setIsLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void DiscoverStore::setLoadError(const std::optional<QString> &error)
{
    if (m_loadError == error)
        return;
    m_loadError = error;
    Q_EMIT loadErrorChanged();
}

void DiscoverStore::setSavedIDs(const QSet<QUuid> &ids)
{
    if (m_savedIDs == ids)
        return;
    m_savedIDs = ids;
    Q_EMIT savedIDsChanged();
}

QString DiscoverStore::requestKey() const
{
    return m_submittedQuery + QLatin1Char('|') + DiscoverSort::rawValue(m_sort) + QLatin1Char('|')
           + (m_motionOnly ? QStringLiteral("true") : QStringLiteral("false"));
}

DiscoverStore::Fetch DiscoverStore::currentFetch() const
{
    return Fetch{m_submittedQuery.trimmed(), m_sort, m_motionOnly};
}

QCoro::Task<DiscoverService::Result<DiscoverService::Page>> DiscoverStore::fetchPage(DiscoverService *service, Fetch fetch,
                                                                                     int offset)
{
    if (fetch.query.isEmpty() && fetch.sort == DiscoverSort::Value::recommended && !fetch.motionOnly) {
        QCoro::Task<DiscoverService::Result<DiscoverService::Page>> feed = service->feed(offset);
        DiscoverService::Result<DiscoverService::Page> page = co_await std::move(feed);
        co_return page;
    }
    QCoro::Task<DiscoverService::Result<DiscoverService::Page>> search
        = service->search(fetch.query, fetch.sort, fetch.motionOnly, offset);
    DiscoverService::Result<DiscoverService::Page> page = co_await std::move(search);
    co_return page;
}

QCoro::Task<> DiscoverStore::loadIfNeeded()
{
    const bool fresh = m_loadedKey == requestKey() && m_loadedAt
                       && m_loadedAt->secsTo(m_clock->now()) < freshForSeconds && !m_items.isEmpty();
    if (fresh)
        co_return;
    QCoro::Task<> loading = load();
    co_await std::move(loading);
}

QCoro::Task<> DiscoverStore::load()
{
    const quint64 generation = ++m_generation;
    const QString key = requestKey();
    const QPointer<DiscoverStore> self(this);
    setIsLoading(true);
    setLoadError(std::nullopt);
    QCoro::Task<DiscoverService::Result<DiscoverService::Page>> fetching = fetchPage(service(), currentFetch(), 0);
    const DiscoverService::Result<DiscoverService::Page> page = co_await std::move(fetching);
    if (!self || m_generation != generation)
        co_return;
    if (page) {
        setItems(page->items);
        setHasMore(page->hasMore);
        m_loadedKey = key;
        m_loadedAt = m_clock->now();
    } else if (!page.error().isCancelled()) {
        setItems({});
        setLoadError(loadFailureSentence());
    }
    setIsLoading(false);
}

QCoro::Task<> DiscoverStore::loadMore()
{
    if (!m_hasMore || m_isLoading)
        co_return;
    const quint64 generation = m_generation;
    const QPointer<DiscoverStore> self(this);
    setIsLoading(true);
    QCoro::Task<DiscoverService::Result<DiscoverService::Page>> fetching
        = fetchPage(service(), currentFetch(), int(m_items.size()));
    const DiscoverService::Result<DiscoverService::Page> page = co_await std::move(fetching);
    if (!self || m_generation != generation)
        co_return;
    if (page) {
        QSet<QUuid> held;
        for (const DiscoverItem &item : std::as_const(m_items))
            held.insert(item.id);
        QList<DiscoverItem> grown = m_items;
        for (const DiscoverItem &item : page->items) {
            if (!held.contains(item.id))
                grown.append(item);
        }
        setItems(grown);
        setHasMore(page->hasMore && !page->items.isEmpty());
    }
    setIsLoading(false);
}

void DiscoverStore::reset()
{
    ++m_generation;
    setItems({});
    setSavedIDs({});
    m_loadedKey.reset();
    m_loadedAt.reset();
    setIsLoading(false);
}
