#include "NotificationObservers.h"

NotificationObservers::NotificationObservers(const QObject *receiver)
    : m_receiver(receiver)
{
}

NotificationObservers::~NotificationObservers()
{
    endAll();
}

void NotificationObservers::setCenter(NotificationCenter *center)
{
    endAll();
    m_center = center;
}

void NotificationObservers::observe(std::initializer_list<QString> names, const std::function<void()> &reaction)
{
    if (!m_center)
        return;
    for (const QString &name : names)
        m_connections.append(m_center->observe(name, m_receiver, [reaction](const QVariant &) { reaction(); }));
}

void NotificationObservers::endAll()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();
}
