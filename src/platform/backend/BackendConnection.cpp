#include "BackendConnection.h"

#include "BackendClient.h"
#include "FileAuthLocalStorage.h"

#include <QCoreApplication>
#include <QThread>

namespace {

BackendClient *createClient()
{
    FileAuthLocalStorage::migrateFromKeychainIfNeeded();
    auto storage = std::make_shared<FileAuthLocalStorage>();
    auto *client = new BackendClient(ServiceEndpoints::current(), std::move(storage), BackendOptions{});
    if (QCoreApplication *app = QCoreApplication::instance(); app && client->thread() != app->thread())
        client->moveToThread(app->thread());
    return client;
}

} // namespace

BackendClient &backendClient()
{
    static BackendClient *const client = createClient(); // thread-safe one-time initialisation
    return *client;
}

QUrl backendProjectURL()
{
    return ServiceEndpoints::current().backendProjectURL;
}
