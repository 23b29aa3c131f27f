#pragma once

#include "KeyStore.h"

#include <QHash>
#include <QSet>

// A key store that keeps its items in memory, for tests. It can be told to fail every
// operation with a status, and to treat items as locked behind a prompt.
class InMemoryKeyStore final : public KeyStore
{
public:
    QCoro::Task<qint32> write(QString account, QByteArray data, bool allowsInteraction) override;
    QCoro::Task<KeyStoreReadResult> read(QString account, bool allowsInteraction) override;
    QCoro::Task<qint32> remove(QString account) override;

    // Every following operation fails with `status` (KeychainStatus::Success ends that).
    void setFailure(qint32 status) { m_failure = status; }
    // Reading or changing `account` needs a prompt: refused when no interaction is allowed.
    void setNeedsInteraction(const QString &account, bool needs);

    const QHash<QString, QByteArray> &items() const { return m_items; }

private:
    std::optional<qint32> refusal(const QString &account, bool allowsInteraction) const;

    QHash<QString, QByteArray> m_items;
    QSet<QString> m_locked;
    qint32 m_failure = 0;
};
