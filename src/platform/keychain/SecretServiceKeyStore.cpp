#include "SecretServiceKeyStore.h"

#include "KeychainStatus.h"

#include <QCoroDBusPendingCall>
#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLoggingCategory>
#include <qt6keychain/keychain.h>

#include <algorithm>
#include <memory>

Q_LOGGING_CATEGORY(lcKeychain, "keychain")

namespace {

// The job is awaited through a queued signal: delete it later, never inside that delivery.
struct JobDeleter
{
    void operator()(QKeychain::Job *job) const { job->deleteLater(); }
};
template<typename J>
using JobPtr = std::unique_ptr<J, JobDeleter>;

qint32 statusOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return KeychainStatus::Success;
    case QKeychain::EntryNotFound:
        return KeychainStatus::ItemNotFound;
    case QKeychain::AccessDeniedByUser:
        return KeychainStatus::UserCanceled;
    case QKeychain::AccessDenied:
        return KeychainStatus::AuthFailed;
    case QKeychain::NoBackendAvailable:
        return KeychainStatus::NotAvailable;
    case QKeychain::NotImplemented:
        return KeychainStatus::Unimplemented;
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::OtherError:
        break;
    }
    return KeychainStatus::InternalComponent;
}

// Runs `job` to its end and gives its status. The job never falls back to a plain file.
QCoro::Task<qint32> run(QKeychain::Job *job)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    bool finished = false;
    const auto early = QObject::connect(job, &QKeychain::Job::finished, job,
                                        [&finished] { finished = true; });
    job->start();
    if (!finished)
        co_await qCoro(job, &QKeychain::Job::finished);
    QObject::disconnect(early);
    const qint32 status = statusOf(job->error());
    if (status != KeychainStatus::Success && status != KeychainStatus::ItemNotFound) {
        // The error text comes from the store and names no secret; the key is an account name.
        qCWarning(lcKeychain) << "key store operation on" << job->key() << "failed:" << status
                              << job->errorString();
    }
    co_return status;
}

// Bus names of the stores QtKeychain can talk to: the Secret Service (GNOME Keyring, KeePassXC,
// recent KWallet) and KWallet's own interface.
bool isSecretStoreName(const QString &name)
{
    return name == QLatin1String("org.freedesktop.secrets")
        || name.startsWith(QLatin1String("org.kde.kwalletd"));
}

QCoro::Task<bool> namesIncludeSecretStore(QDBusConnectionInterface *bus, QString method)
{
    const QDBusPendingCall call = bus->asyncCall(method);
    const QDBusMessage message = co_await call;
    const QDBusReply<QStringList> reply(message);
    if (!reply.isValid())
        co_return false;
    const QStringList names = reply.value();
    co_return std::any_of(names.cbegin(), names.cend(), isSecretStoreName);
}

// Whether a secret store runs on the session bus, or can be started by it.
QCoro::Task<bool> secretStoreAvailable()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        co_return false;
    const bool running = co_await namesIncludeSecretStore(bus.interface(), QStringLiteral("ListNames"));
    if (running)
        co_return true;
    const bool activatable =
        co_await namesIncludeSecretStore(bus.interface(), QStringLiteral("ListActivatableNames"));
    co_return activatable;
}

} // namespace

SecretServiceKeyStore::SecretServiceKeyStore(QString service)
    : m_service(std::move(service))
{
}

QCoro::Task<qint32> SecretServiceKeyStore::write(QString account, QByteArray data, bool)
{
    const bool available = co_await secretStoreAvailable();
    if (!available)
        co_return KeychainStatus::NotAvailable;
    JobPtr<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(m_service));
    job->setKey(account);
    job->setBinaryData(data);
    const qint32 status = co_await run(job.get());
    co_return status;
}

QCoro::Task<KeyStoreReadResult> SecretServiceKeyStore::read(QString account, bool)
{
    // Without a secret store nothing can have been stored: the item is missing.
    const bool available = co_await secretStoreAvailable();
    if (!available)
        co_return KeyStoreReadResult{KeychainStatus::ItemNotFound, std::nullopt};
    JobPtr<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(m_service));
    job->setKey(account);
    const qint32 status = co_await run(job.get());
    if (status == KeychainStatus::Success)
        co_return KeyStoreReadResult{status, job->binaryData()};
    if (status == KeychainStatus::NotAvailable)
        co_return KeyStoreReadResult{KeychainStatus::ItemNotFound, std::nullopt};
    co_return KeyStoreReadResult{status, std::nullopt};
}

QCoro::Task<qint32> SecretServiceKeyStore::remove(QString account)
{
    const bool available = co_await secretStoreAvailable();
    if (!available)
        co_return KeychainStatus::NotAvailable;
    JobPtr<QKeychain::DeletePasswordJob> job(new QKeychain::DeletePasswordJob(m_service));
    job->setKey(account);
    const qint32 status = co_await run(job.get());
    co_return status;
}
