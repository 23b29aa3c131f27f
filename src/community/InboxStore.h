#pragma once

#include "InboxItem.h"
#include "TaskHandle.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <qqmlintegration.h>

#include <optional>

class BackendClient;

// The signed-in account's notifications: the 50 newest with the people, designs and collections
// they concern, the unread count, and which followers are followed back. One instance serves
// the process (shared()); the main window empties it when the account changes.
//
// Every read and write goes through the backend client for its signed-in user. Work started
// before reset() or for another account is dropped when it ends; within one account, loads
// apply in the order they finish. A follow request started before reset() still leaves the
// pending set when it ends, but no longer marks the person as followed. While it follows the
// account's new notifications (followNewNotifications), a notification the service writes or
// removes for the account brings the count, and the list once loaded, up to date a moment later.
class InboxStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Use the shared inbox")
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY unreadCountChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(QString loadError READ loadErrorText NOTIFY loadErrorChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY itemsChanged)

public:
    static constexpr int pageSize = 50;
    // Notifications that arrive together are read once, this long after the last one.
    static constexpr std::chrono::milliseconds arrivalPause{400};

    explicit InboxStore(BackendClient *client, QObject *parent = nullptr);
    static InboxStore &shared();

    const QList<InboxItem> &items() const { return m_items; }
    int itemCount() const { return int(m_items.size()); }
    int unreadCount() const { return m_unreadCount; }
    bool loaded() const { return m_loaded; }
    const std::optional<QString> &loadError() const { return m_loadError; }
    QString loadErrorText() const { return m_loadError.value_or(QString()); }
    const QSet<QUuid> &followingIDs() const { return m_followingIDs; }
    const QSet<QUuid> &pendingFollowIDs() const { return m_pendingFollowIDs; }
    // The account the store reads for; none when signed out.
    std::optional<QUuid> signedInUser() const;

    // Each setter notifies only of a change.
    void setItems(const QList<InboxItem> &items);
    void setUnreadCount(int count);
    void setLoaded(bool loaded);
    void setLoadError(const std::optional<QString> &error);
    void setFollowingIDs(const QSet<QUuid> &ids);
    void setPendingFollowIDs(const QSet<QUuid> &ids);

    // Loads the newest notifications; a failure sets loadError and keeps what is shown.
    QCoro::Task<> load();
    // Takes the server's exact count of unread notifications.
    QCoro::Task<> refreshUnreadCount();
    // Marks the item read at once and tells the server in the background (a failure is ignored).
    void markRead(const InboxItem &item);
    // Marks everything read at once; the earlier state comes back when the server refuses.
    QCoro::Task<> markAllRead();
    // Follows a person back unless already followed or under way.
    QCoro::Task<> followBack(QUuid personID);
    // Empties the inbox (sign-out, account change) and stops following its notifications.
    Q_INVOKABLE void reset();
    // Follows the signed-in account's notifications through the change feed until reset().
    void followNewNotifications();

    static QString loadFailureSentence();

Q_SIGNALS:
    void itemsChanged();
    void unreadCountChanged();
    void loadedChanged();
    void loadErrorChanged();
    void followingIDsChanged();
    void pendingFollowIDsChanged();

private:
    // The store as one piece of work found it: still the same account and not reset since.
    struct Ticket
    {
        QPointer<InboxStore> store;
        quint64 epoch = 0;
        std::optional<QUuid> user;
        bool live() const { return store && store->m_epoch == epoch && store->signedInUser() == user; }
    };

    Ticket ticket() const;
    static QCoro::Task<> loadFor(Ticket ticket, QPointer<BackendClient> client);
    static QCoro::Task<> countFor(Ticket ticket, QPointer<BackendClient> client);
    static QCoro::Task<> markAllReadFor(Ticket ticket, QPointer<BackendClient> client, QList<InboxItem> before,
                                       int unreadBefore);
    static QCoro::Task<> followFor(Ticket ticket, QPointer<BackendClient> client, QUuid personID);
    static QCoro::Task<> sendMarkRead(QPointer<BackendClient> client, QUuid notificationID);
    void addFollowing(const QList<QUuid> &ids);
    static QCoro::Task<> feedFor(Ticket ticket, QPointer<BackendClient> client, CancelToken token);
    static QCoro::Task<> catchUp(Ticket ticket, QPointer<BackendClient> client, CancelToken token);
    void notificationsChanged();

    QPointer<BackendClient> m_client;
    quint64 m_epoch = 0;
    QList<InboxItem> m_items;
    int m_unreadCount = 0;
    bool m_loaded = false;
    std::optional<QString> m_loadError;
    QSet<QUuid> m_followingIDs;
    QSet<QUuid> m_pendingFollowIDs;
    TaskHandle m_feed;
    TaskHandle m_catchUp;
};
