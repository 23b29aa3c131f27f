#include "NotificationsPageModel.h"

#include "InboxRowPresenter.h"
#include "InboxStore.h"
#include "LibraryNavigationRequest.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "NotificationRowList.h"
#include "RelativeDateFormatter.h"
#include "ShellDateFormat.h"
#include "UrlOpener.h"
#include "WebHostLink.h"

namespace {

bool kindIsOneOf(const QString &kind, std::initializer_list<const char *> kinds)
{
    return std::any_of(kinds.begin(), kinds.end(), [&kind](const char *k) { return kind == QLatin1String(k); });
}

std::optional<QUrl> profileURL(const InboxItem &item)
{
    return item.actor ? item.actor->profileURL() : std::nullopt;
}

void openLink(const std::optional<QUrl> &url)
{
    if (url)
        UrlOpener::shared()->open(*url);
}

} // namespace

NotificationsPageModel::NotificationsPageModel(QObject *parent)
    : QObject(parent)
    , m_rows(new NotificationRowList(this))
{
}

NotificationsPageModel::~NotificationsPageModel() = default;

void NotificationsPageModel::setInbox(InboxStore *inbox)
{
    if (m_inbox == inbox)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_inbox = inbox;
    if (inbox) {
        for (auto signal : {&InboxStore::itemsChanged, &InboxStore::followingIDsChanged, &InboxStore::pendingFollowIDsChanged})
            m_connections.append(connect(inbox, signal, this, &NotificationsPageModel::rebuildRows));
        for (auto signal : {&InboxStore::loadedChanged, &InboxStore::loadErrorChanged, &InboxStore::itemsChanged})
            m_connections.append(connect(inbox, signal, this, &NotificationsPageModel::contentStateChanged));
        m_connections.append(connect(inbox, &InboxStore::unreadCountChanged, this, &NotificationsPageModel::showsMarkAllChanged));
    }
    rebuildRows();
    Q_EMIT inboxChanged();
    Q_EMIT contentStateChanged();
    Q_EMIT showsMarkAllChanged();
}

NotificationsPageModel::ContentState NotificationsPageModel::contentState() const
{
    if (!m_inbox || !m_inbox->loaded())
        return ContentState::Loading;
    if (m_inbox->items().isEmpty() && m_inbox->loadError())
        return ContentState::Error;
    if (!m_inbox->items().isEmpty())
        return ContentState::Groups;
    return ContentState::Empty;
}

bool NotificationsPageModel::showsMarkAll() const
{
    return m_inbox && m_inbox->unreadCount() >= 1;
}

QString NotificationsPageModel::loadError() const
{
    return m_inbox ? m_inbox->loadErrorText() : QString();
}

void NotificationsPageModel::load()
{
    if (m_inbox)
        m_inbox->load(); // runs on by itself
}

void NotificationsPageModel::markAllRead()
{
    if (m_inbox)
        m_inbox->markAllRead(); // runs on by itself
}

void NotificationsPageModel::findPeople()
{
    NotificationCenter::defaultCenter()->post(LibraryNotifications::openFindPeople);
}

void NotificationsPageModel::open(const InboxItem &item)
{
    if (m_inbox)
        m_inbox->markRead(item);
    const QString &kind = item.type;
    if (kindIsOneOf(kind, {"follow", "friend_joined"})) {
        openLink(profileURL(item));
    } else if (kindIsOneOf(kind, {"find_friends_nudge", "suggested_follows"})) {
        findPeople();
    } else if (kind == QLatin1String("save") || (kind == QLatin1String("comment") && !item.collectionID)) {
        if (const std::optional<ReferenceEntry> entry = item.referenceEntry())
            NotificationCenter::defaultCenter()->post(LibraryNotifications::openReferenceEntry, QVariant::fromValue(*entry));
    } else if (kindIsOneOf(kind, {"comment", "collection_save", "collection_update", "collection_annotation", "collection_reply"})) {
        openCollection(item);
    }
}

// One's own collection opens in the library; someone else's on its web page.
void NotificationsPageModel::openCollection(const InboxItem &item)
{
    if (!item.collectionID)
        return;
    const std::optional<QUuid> user = m_inbox ? m_inbox->signedInUser() : std::nullopt;
    if (user && item.collectionOwnerID && *item.collectionOwnerID == *user) {
        LibraryNavigationRequest request;
        request.libraryTab = LibraryTab::collections;
        request.collectionID = item.collectionID;
        NotificationCenter::defaultCenter()->post(LibraryNotifications::openLibraryWithFilter, request.toVariant());
        return;
    }
    if (!item.collectionOwner || !item.collectionSlug || item.collectionOwner->isEmpty() || item.collectionSlug->isEmpty())
        return;
    const QUrl url = WebHostLink::page('/' + QUrl::toPercentEncoding(*item.collectionOwner) + "/c/"
                                       + QUrl::toPercentEncoding(*item.collectionSlug));
    if (!url.isEmpty())
        UrlOpener::shared()->open(url);
}

bool NotificationsPageModel::opensProfile(const InboxItem &item)
{
    if (kindIsOneOf(item.type, {"find_friends_nudge", "suggested_follows", "beta_access"}))
        return false;
    return profileURL(item).has_value();
}

void NotificationsPageModel::openProfile(const InboxItem &item)
{
    if (!opensProfile(item))
        return;
    if (m_inbox)
        m_inbox->markRead(item);
    openLink(profileURL(item));
}

void NotificationsPageModel::followBack(const InboxItem &item)
{
    if (item.actor && m_inbox)
        m_inbox->followBack(item.actor->id); // runs on by itself
}

QList<NotificationsPageModel::DayGroup> NotificationsPageModel::dayGroups(const QList<InboxItem> &items,
                                                                          const std::function<QString(const QDateTime &)> &title)
{
    QList<DayGroup> groups;
    for (const InboxItem &item : items) {
        const QString label = title(item.createdAt);
        if (groups.isEmpty() || groups.last().title != label)
            groups.append(DayGroup{label, {}});
        groups.last().items.append(item);
    }
    return groups;
}

QList<NotificationsPageModel::DayGroup> NotificationsPageModel::dayGroups(const QList<InboxItem> &items,
                                                                          const RelativeDateFormatter &formatter)
{
    return dayGroups(items, [&formatter](const QDateTime &date) { return formatter.dayTitle(date); });
}

void NotificationsPageModel::rebuildRows()
{
    const QList<InboxItem> items = m_inbox ? m_inbox->items() : QList<InboxItem>();
    const QList<DayGroup> groups = dayGroups(items, [](const QDateTime &date) { return ShellDateFormat::dayTitle(date); });
    QHash<QUuid, InboxRowPresenter *> kept;
    QList<NotificationRowList::Entry> entries;
    for (const DayGroup &group : groups) {
        for (qsizetype i = 0; i < group.items.size(); ++i) {
            const InboxItem &item = group.items.at(i);
            InboxRowPresenter *row = m_presenters.take(item.id);
            if (!row)
                row = kept.value(item.id);
            if (!row)
                row = new InboxRowPresenter(this, this);
            kept.insert(item.id, row);
            const bool hasActor = item.actor.has_value();
            row->update(item, hasActor && m_inbox->followingIDs().contains(item.actor->id),
                        hasActor && m_inbox->pendingFollowIDs().contains(item.actor->id), opensProfile(item));
            entries.append({row, group.title, i == 0, i == group.items.size() - 1});
        }
    }
    const QList<InboxRowPresenter *> gone = m_presenters.values();
    m_presenters = kept;
    m_rows->replace(entries);
    qDeleteAll(gone);
}
