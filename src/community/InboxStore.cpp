#include "InboxStore.h"

InboxStore &InboxStore::shared()
{
    static InboxStore *const instance = new InboxStore; // lives until exit
    return *instance;
}

void InboxStore::reset()
{
    if (m_unreadCount == 0)
        return;
    m_unreadCount = 0;
    Q_EMIT unreadCountChanged();
}

QCoro::Task<> InboxStore::refreshUnreadCount()
{
    co_return;
}
