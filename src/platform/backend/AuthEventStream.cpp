#include "AuthEventStream.h"

#include <QCoroSignal>
#include <QPointer>

void AuthEventStream::push(AuthStateChange change)
{
    if (m_closed)
        return;
    m_buffer.push_back(std::move(change));
    Q_EMIT changed();
}

void AuthEventStream::close()
{
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT changed();
}

QCoro::Task<std::optional<AuthStateChange>> AuthEventStream::next()
{
    QPointer<AuthEventStream> self(this);
    while (self && m_buffer.empty() && !m_closed)
        co_await qCoro(this, &AuthEventStream::changed);
    if (!self || m_buffer.empty())
        co_return std::nullopt;
    std::optional<AuthStateChange> change(std::move(m_buffer.front()));
    m_buffer.pop_front();
    co_return change;
}
