#include "DiscoverPageController.h"

#include "Analytics.h"
#include "DiscoverStore.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "ReferenceEntry.h"
#include "SavedSamplesService.h"

namespace {

// The reference page handle of a discover design.
ReferenceEntry entryOf(const DiscoverItem &item)
{
    ReferenceEntry entry;
    entry.id = item.id;
    entry.name = item.name;
    entry.screenshotPath = item.screenshotPath;
    entry.authorUsername = item.authorUsername;
    entry.authorDisplayName = item.authorDisplayName;
    entry.authorAvatarPath = item.authorAvatarPath;
    if (item.motion) {
        entry.motionVersion = item.motion->version;
        entry.motionDurationMs = item.motion->durationMs;
        if (item.motion->width && item.motion->height && *item.motion->width >= 1 && *item.motion->height >= 1)
            entry.motionAspect = double(*item.motion->width) / double(*item.motion->height);
    }
    entry.origin = QStringLiteral("Discover");
    return entry;
}

} // namespace

DiscoverPageController::DiscoverPageController(QObject *parent)
    : QObject(parent)
    , m_tiles(new DiscoverTileList(this))
{
}

void DiscoverPageController::setStore(DiscoverStore *store)
{
    if (m_store == store)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_store = store;
    m_tiles->setStore(store);
    if (store) {
        for (auto signal : {&DiscoverStore::itemsChanged, &DiscoverStore::isLoadingChanged, &DiscoverStore::loadErrorChanged})
            m_connections.append(connect(store, signal, this, &DiscoverPageController::contentStateChanged));
        m_connections.append(connect(store, &DiscoverStore::requestKeyChanged, this, &DiscoverPageController::keyChanged));
    }
    Q_EMIT storeChanged();
    Q_EMIT contentStateChanged();
}

void DiscoverPageController::setSavedSamplesService(SavedSamplesService *service)
{
    if (m_saves == service)
        return;
    m_saves = service;
    Q_EMIT savedSamplesServiceChanged();
}

DiscoverPageController::ContentState DiscoverPageController::contentState() const
{
    if (!m_store)
        return ContentState::Skeletons;
    if (m_store->loadError() && m_store->items().isEmpty())
        return ContentState::Error;
    if (m_store->items().isEmpty() && m_store->isLoading())
        return ContentState::Skeletons;
    if (!m_store->items().isEmpty())
        return ContentState::Grid;
    return ContentState::Empty;
}

int DiscoverPageController::trailingSkeletons() const
{
    return m_store && m_store->isLoading() && !m_store->items().isEmpty() ? 3 : 0;
}

void DiscoverPageController::shown()
{
    m_shown = true;
    if (m_store)
        m_store->loadIfNeeded(); // runs on by itself
    fetchSavedIDs();
}

void DiscoverPageController::keyChanged()
{
    if (m_shown && m_store)
        m_store->loadIfNeeded();
}

QCoro::Task<> DiscoverPageController::fetchSavedIDs()
{
    if (!m_saves || !m_store)
        co_return;
    const QPointer<DiscoverStore> store = m_store;
    QCoro::Task<SavedSamplesService::Result<QSet<QUuid>>> fetching = m_saves->fetchSavedSampleIDs();
    const SavedSamplesService::Result<QSet<QUuid>> ids = co_await std::move(fetching);
    if (ids && store)
        store->setSavedIDs(*ids);
}

void DiscoverPageController::submitSearch()
{
    if (m_store)
        m_store->setSubmittedQuery(m_store->query());
}

void DiscoverPageController::clearSearch()
{
    if (!m_store)
        return;
    m_store->setQuery(QString());
    m_store->setSubmittedQuery(QString());
}

void DiscoverPageController::retry()
{
    if (m_store)
        m_store->load();
}

void DiscoverPageController::open(int row)
{
    if (!m_store || row < 0 || row >= m_store->items().size())
        return;
    NotificationCenter::defaultCenter()->post(LibraryNotifications::openReferenceEntry,
                                              QVariant::fromValue(entryOf(m_store->items().at(row))));
}

void DiscoverPageController::loadMoreIfLast(int row)
{
    if (m_store && row >= 0 && row == m_store->items().size() - 1)
        m_store->loadMore();
}

void DiscoverPageController::toggleSave(int row)
{
    if (!m_store || row < 0 || row >= m_store->items().size())
        return;
    const QUuid id = m_store->items().at(row).id;
    if (m_toggling.contains(id))
        return;
    if (m_store->savedIDs().contains(id))
        unsave(id);
    else
        save(id);
}

QCoro::Task<> DiscoverPageController::save(QUuid id)
{
    const QPointer<DiscoverPageController> self(this);
    const QPointer<DiscoverStore> store = m_store;
    const QPointer<SavedSamplesService> saves = m_saves;
    m_toggling.insert(id);
    QSet<QUuid> saved = store->savedIDs();
    saved.insert(id);
    store->setSavedIDs(saved);
    bool succeeded = false;
    if (saves) {
        QCoro::Task<SavedSamplesService::Result<QSet<QUuid>>> saving = saves->save(id);
        const SavedSamplesService::Result<QSet<QUuid>> result = co_await std::move(saving);
        succeeded = result.has_value();
    }
    if (succeeded) {
        Analytics::track(AnalyticsEvent::sampleSaved, {{QStringLiteral("source"), QStringLiteral("discover")}});
        if (saves) {
            QCoro::Task<> refreshing = saves->refresh();
            co_await std::move(refreshing);
        }
    } else if (store) {
        QSet<QUuid> back = store->savedIDs();
        back.remove(id);
        store->setSavedIDs(back);
    }
    if (self)
        m_toggling.remove(id);
}

QCoro::Task<> DiscoverPageController::unsave(QUuid id)
{
    const QPointer<DiscoverPageController> self(this);
    const QPointer<DiscoverStore> store = m_store;
    const QPointer<SavedSamplesService> saves = m_saves;
    m_toggling.insert(id);
    QSet<QUuid> saved = store->savedIDs();
    saved.remove(id);
    store->setSavedIDs(saved);
    const auto findSave = [&saves, id]() -> std::optional<SavedSample> {
        if (!saves)
            return std::nullopt;
        for (const SavedSample &each : saves->savedSamples()) {
            if (each.sampleID == id)
                return each;
        }
        return std::nullopt;
    };
    std::optional<SavedSample> found = findSave();
    if (!found && saves) { // the list may be older than the save: read it again first
        QCoro::Task<> refreshing = saves->refresh();
        co_await std::move(refreshing);
        found = findSave();
    }
    bool removed = false;
    if (found && saves) {
        QCoro::Task<> removing = saves->removeSave(*found);
        co_await std::move(removing);
        removed = saves && !saves->hasError();
        if (saves) {
            QCoro::Task<> refreshing = saves->refresh();
            co_await std::move(refreshing);
        }
    }
    if (!removed && store) {
        QSet<QUuid> back = store->savedIDs();
        back.insert(id);
        store->setSavedIDs(back);
    }
    if (self)
        m_toggling.remove(id);
}
