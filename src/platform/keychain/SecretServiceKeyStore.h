#pragma once

#include "KeyStore.h"

// The desktop's Secret Service (GNOME Keyring, KWallet) through QtKeychain. Items are stored
// under `service` with the account name as key. There is no plain-file fallback: without a
// running secret store, writes and deletes fail and reads find nothing.
//
// The Secret Service has no way to refuse a prompt up front: when the keyring is locked, the
// desktop may ask the user to unlock it even if `allowsInteraction` is false.
class SecretServiceKeyStore final : public KeyStore
{
public:
    explicit SecretServiceKeyStore(QString service);

    QCoro::Task<qint32> write(QString account, QByteArray data, bool allowsInteraction) override;
    QCoro::Task<KeyStoreReadResult> read(QString account, bool allowsInteraction) override;
    QCoro::Task<qint32> remove(QString account) override;

    QString service() const { return m_service; }

private:
    QString m_service;
};
