#include "RecordingWindowRouter.h"

void RecordingWindowRouter::openWindow(const QString &identifier)
{
    m_requests.append(QStringLiteral("open:") + identifier);
    if (m_open.contains(identifier))
        return;
    m_open.insert(identifier);
    Q_EMIT windowAppeared(identifier);
}

void RecordingWindowRouter::dismissWindow(const QString &identifier)
{
    m_requests.append(QStringLiteral("dismiss:") + identifier);
    if (m_open.remove(identifier))
        Q_EMIT windowDisappeared(identifier);
}

void RecordingWindowRouter::closeByUser(const QString &identifier)
{
    if (m_open.remove(identifier))
        Q_EMIT windowDisappeared(identifier);
}
