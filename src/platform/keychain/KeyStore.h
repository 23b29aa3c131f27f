#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

struct KeyStoreReadResult
{
    qint32 status = 0;               // a KeychainStatus value
    std::optional<QByteArray> data;  // present only with KeychainStatus::Success
};

// Small secrets of the application, one item per account name, kept by the desktop's secret
// store. Every operation completes asynchronously; none blocks the calling thread.
//
// `allowsInteraction` false asks that the store show no prompt: an operation that would need
// one fails with KeychainStatus::InteractionNotAllowed instead.
class KeyStore
{
public:
    virtual ~KeyStore() = default;

    // Stores `data` under `account`, replacing the data of an existing item.
    virtual QCoro::Task<qint32> write(QString account, QByteArray data, bool allowsInteraction) = 0;
    virtual QCoro::Task<KeyStoreReadResult> read(QString account, bool allowsInteraction) = 0;
    // KeychainStatus::ItemNotFound when there was no item.
    virtual QCoro::Task<qint32> remove(QString account) = 0;
};
