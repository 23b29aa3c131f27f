#pragma once

#include "KeyStore.h"
#include "KeychainStatus.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// The application's small secrets in the user's key store: one item per account name, under
// the application's bundle identifier as service. Secrets never go anywhere else (no file, no
// settings, no log). The operations complete asynchronously on the calling thread's event loop.
class KeychainStore
{
public:
    static constexpr auto openAIKeyAccount = "openai_api_key";
    // "skill_beacon_token." followed by the user id in lower case.
    static QString skillBeaconTokenAccount(const QString &userId);

    explicit KeychainStore(std::shared_ptr<KeyStore> store);

    // The process-wide store over the desktop's Secret Service.
    static KeychainStore &shared();
    // Replaces what shared() works on (tests hand in an InMemoryKeyStore).
    static void setSharedKeyStore(std::shared_ptr<KeyStore> store);

    // True when the item now holds `data`. With `allowsAuthenticationUI` false no prompt is
    // asked for; an item that would need one stays unchanged and the result is false.
    QCoro::Task<bool> save(QByteArray data, QString account, bool allowsAuthenticationUI) const;
    // The item's bytes; none for a missing item and for every failure.
    QCoro::Task<std::optional<QByteArray>> load(QString account) const;
    // The store's status (KeychainStatus::ItemNotFound for a missing item) with the bytes on
    // success. Never prompts.
    QCoro::Task<KeyStoreReadResult> loadWithStatus(QString account) const;
    // True when the item is gone, including when there was none.
    QCoro::Task<bool> remove(QString account) const;

    // The user's OpenAI key: stored trimmed as UTF-8; an empty key after trimming removes the
    // item. Posts LibraryNotifications::openAIKeyChanged on the default center once the item was
    // saved or removed. The store's status:
    // KeychainStatus::Success when it is done (removing a missing item included),
    // KeychainStatus::NotAvailable when no key store service runs.
    QCoro::Task<qint32> saveOpenAIKey(QString key) const;
    // None when there is no item or its bytes are not UTF-8.
    QCoro::Task<std::optional<QString>> loadOpenAIKey() const;

private:
    std::shared_ptr<KeyStore> m_store;
};
