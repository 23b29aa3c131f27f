#pragma once

#include "InboxItem.h"
#include "InboxStore.h"
#include "NotificationRowList.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

#include <functional>

class InboxRowPresenter;
class RelativeDateFormatter;

// The notifications page: what its content shows (skeleton, error, day groups, empty), the
// "Mark all as read" button, and where each notification leads when clicked: a web profile, a
// reference page, the library's collection or a collection's web page, or the find-people page.
// Everything shown comes from the inbox store.
class NotificationsPageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(InboxStore *inbox READ inbox WRITE setInbox NOTIFY inboxChanged)
    Q_PROPERTY(ContentState contentState READ contentState NOTIFY contentStateChanged)
    Q_PROPERTY(bool showsMarkAll READ showsMarkAll NOTIFY showsMarkAllChanged)
    Q_PROPERTY(QString loadError READ loadError NOTIFY contentStateChanged)
    Q_PROPERTY(NotificationRowList *rows READ rows CONSTANT)

public:
    // Loading until the first load ends, an error when it failed with nothing to show, the
    // day groups with notifications, else "no notifications".
    enum class ContentState { Loading, Error, Groups, Empty };
    Q_ENUM(ContentState)

    struct DayGroup
    {
        QString title;
        QList<InboxItem> items;
        friend bool operator==(const DayGroup &, const DayGroup &) = default;
    };

    explicit NotificationsPageModel(QObject *parent = nullptr);
    ~NotificationsPageModel() override;

    InboxStore *inbox() const { return m_inbox; }
    void setInbox(InboxStore *inbox);
    ContentState contentState() const;
    bool showsMarkAll() const;
    QString loadError() const;
    NotificationRowList *rows() const { return m_rows; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void markAllRead();
    Q_INVOKABLE void findPeople();

    // A click on the row: marks it read, then opens what it concerns.
    void open(const InboxItem &item);
    // Whether the row's avatar and name open the actor's web profile.
    static bool opensProfile(const InboxItem &item);
    // Marks the row read and opens the actor's web profile.
    void openProfile(const InboxItem &item);
    void followBack(const InboxItem &item);

    // The items under day headings, in their order: consecutive items with the same title share
    // a group.
    static QList<DayGroup> dayGroups(const QList<InboxItem> &items, const std::function<QString(const QDateTime &)> &title);
    static QList<DayGroup> dayGroups(const QList<InboxItem> &items, const RelativeDateFormatter &formatter);

Q_SIGNALS:
    void inboxChanged();
    void contentStateChanged();
    void showsMarkAllChanged();

private:
    void rebuildRows();
    void openCollection(const InboxItem &item);

    QPointer<InboxStore> m_inbox;
    NotificationRowList *m_rows;
    QHash<QUuid, InboxRowPresenter *> m_presenters;
    QList<QMetaObject::Connection> m_connections;
};
