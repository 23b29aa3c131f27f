#include "SecretServiceKeyStore.h"

#include "KeychainStatus.h"

#include <QCoroSignal>
#include <QLoggingCategory>
#include <qt6keychain/keychain.h>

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

} // namespace

SecretServiceKeyStore::SecretServiceKeyStore(QString service)
    : m_service(std::move(service))
{
}

QCoro::Task<qint32> SecretServiceKeyStore::write(QString account, QByteArray data, bool)
{
    JobPtr<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(m_service));
    job->setKey(account);
    job->setBinaryData(data);
    const qint32 status = co_await run(job.get());
    co_return status;
}

QCoro::Task<KeyStoreReadResult> SecretServiceKeyStore::read(QString account, bool)
{
    JobPtr<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(m_service));
    job->setKey(account);
    const qint32 status = co_await run(job.get());
    if (status == KeychainStatus::Success)
        co_return KeyStoreReadResult{status, job->binaryData()};
    // Without a secret store nothing can have been stored: the item is missing.
    if (status == KeychainStatus::NotAvailable)
        co_return KeyStoreReadResult{KeychainStatus::ItemNotFound, std::nullopt};
    co_return KeyStoreReadResult{status, std::nullopt};
}

QCoro::Task<qint32> SecretServiceKeyStore::remove(QString account)
{
    JobPtr<QKeychain::DeletePasswordJob> job(new QKeychain::DeletePasswordJob(m_service));
    job->setKey(account);
    const qint32 status = co_await run(job.get());
    co_return status;
}
