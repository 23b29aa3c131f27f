#include "InMemoryKeyStore.h"

#include "KeychainStatus.h"

void InMemoryKeyStore::setNeedsInteraction(const QString &account, bool needs)
{
    if (needs)
        m_locked.insert(account);
    else
        m_locked.remove(account);
}

std::optional<qint32> InMemoryKeyStore::refusal(const QString &account, bool allowsInteraction) const
{
    if (m_failure != KeychainStatus::Success)
        return m_failure;
    if (!allowsInteraction && m_locked.contains(account))
        return KeychainStatus::InteractionNotAllowed;
    return std::nullopt;
}

QCoro::Task<qint32> InMemoryKeyStore::write(QString account, QByteArray data, bool allowsInteraction)
{
    if (const auto refused = refusal(account, allowsInteraction))
        co_return *refused;
    m_items.insert(account, data);
    co_return KeychainStatus::Success;
}

QCoro::Task<KeyStoreReadResult> InMemoryKeyStore::read(QString account, bool allowsInteraction)
{
    if (const auto refused = refusal(account, allowsInteraction))
        co_return KeyStoreReadResult{*refused, std::nullopt};
    const auto it = m_items.constFind(account);
    if (it == m_items.cend())
        co_return KeyStoreReadResult{KeychainStatus::ItemNotFound, std::nullopt};
    co_return KeyStoreReadResult{KeychainStatus::Success, *it};
}

QCoro::Task<qint32> InMemoryKeyStore::remove(QString account)
{
    if (const auto refused = refusal(account, true))
        co_return *refused;
    const bool removed = m_items.remove(account) > 0;
    co_return removed ? KeychainStatus::Success : KeychainStatus::ItemNotFound;
}
