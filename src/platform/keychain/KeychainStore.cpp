#include "KeychainStore.h"

#include "AppInfo.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "SecretServiceKeyStore.h"

#include <QStringDecoder>

namespace {

std::shared_ptr<KeyStore> &sharedKeyStore()
{
    static std::shared_ptr<KeyStore> store =
        std::make_shared<SecretServiceKeyStore>(QString::fromLatin1(AppInfo::bundleIdentifier));
    return store;
}

} // namespace

QString KeychainStore::skillBeaconTokenAccount(const QString &userId)
{
    return QStringLiteral("skill_beacon_token.") + userId.toLower();
}

KeychainStore::KeychainStore(std::shared_ptr<KeyStore> store)
    : m_store(std::move(store))
{
}

KeychainStore &KeychainStore::shared()
{
    static KeychainStore store(nullptr);
    store.m_store = sharedKeyStore();
    return store;
}

void KeychainStore::setSharedKeyStore(std::shared_ptr<KeyStore> store)
{
    sharedKeyStore() = std::move(store);
}

QCoro::Task<bool> KeychainStore::save(QByteArray data, QString account,
                                      bool allowsAuthenticationUI) const
{
    const std::shared_ptr<KeyStore> store = m_store;
    const qint32 status = co_await store->write(account, data, allowsAuthenticationUI);
    co_return status == KeychainStatus::Success;
}

QCoro::Task<std::optional<QByteArray>> KeychainStore::load(QString account) const
{
    const std::shared_ptr<KeyStore> store = m_store;
    const KeyStoreReadResult result = co_await store->read(account, true);
    if (result.status != KeychainStatus::Success)
        co_return std::nullopt;
    co_return result.data;
}

QCoro::Task<KeyStoreReadResult> KeychainStore::loadWithStatus(QString account) const
{
    const std::shared_ptr<KeyStore> store = m_store;
    KeyStoreReadResult result = co_await store->read(account, false);
    if (result.status != KeychainStatus::Success)
        result.data.reset();
    co_return result;
}

QCoro::Task<bool> KeychainStore::remove(QString account) const
{
    const std::shared_ptr<KeyStore> store = m_store;
    const qint32 status = co_await store->remove(account);
    co_return status == KeychainStatus::Success || status == KeychainStatus::ItemNotFound;
}

QCoro::Task<qint32> KeychainStore::saveOpenAIKey(QString key) const
{
    const QString trimmed = key.trimmed();
    const std::shared_ptr<KeyStore> store = m_store; // the frame keeps the store alive across the await
    const QString account = QString::fromLatin1(openAIKeyAccount);
    qint32 status = KeychainStatus::Success;
    if (trimmed.isEmpty()) {
        const qint32 removed = co_await store->remove(account);
        status = removed == KeychainStatus::ItemNotFound ? KeychainStatus::Success : removed;
    } else {
        const QByteArray data = trimmed.toUtf8();
        const qint32 written = co_await store->write(account, data, true);
        status = written;
    }
    if (status == KeychainStatus::Success)
        NotificationCenter::defaultCenter()->post(LibraryNotifications::openAIKeyChanged);
    co_return status;
}

QCoro::Task<std::optional<QString>> KeychainStore::loadOpenAIKey() const
{
    const KeychainStore self = *this;
    const std::optional<QByteArray> data = co_await self.load(QString::fromLatin1(openAIKeyAccount));
    if (!data)
        co_return std::nullopt;
    // Bytes that are not UTF-8 are no key (never a key with replacement characters in it).
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString key = decoder.decode(*data);
    if (decoder.hasError())
        co_return std::nullopt;
    co_return key;
}
