#pragma once

#include <QCoroTask>
#include <QObject>
#include <qqmlintegration.h>

// The signed-in account's notifications inbox; one instance serves the process.
//
// The inbox and its unread count arrive with the community work. Until then the count stays
// 0 and a refresh changes nothing.
class InboxStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Use the shared inbox")
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY unreadCountChanged)

public:
    static InboxStore &shared();

    int unreadCount() const { return m_unreadCount; }

    // Empties the inbox (account change).
    Q_INVOKABLE void reset();
    // Recounts the unread notifications of the signed-in account.
    QCoro::Task<> refreshUnreadCount();

Q_SIGNALS:
    void unreadCountChanged();

private:
    InboxStore() = default;

    int m_unreadCount = 0;
};
