#pragma once

#include "BackendClient.h"
#include "FakeBackend.h"
#include "FakeBackendSession.h"
#include "ManualClock.h"
#include "MemorySessionStorage.h"

#include <QJsonDocument>
#include <QThread>

#include <memory>

// A fake backend that lives and answers on a thread of its own, as a remote one would, and a
// client of it signed in as `userId` on the GUI thread. `handler` runs on the backend's thread.
struct ThreadedFakeBackend
{
    ThreadedFakeBackend(const QString &userId, FakeBackend::Handler handler)
    {
        auto *context = new QObject;
        context->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, context, &QObject::deleteLater);
        thread.start();
        QMetaObject::invokeMethod(
            context,
            [this, handler] {
                fake = new FakeBackend;
                fake->setHandler(handler);
            },
            Qt::BlockingQueuedConnection);
        auto storage = std::make_shared<MemorySessionStorage>();
        storage->values.insert(QStringLiteral("supabase.auth.token"),
                               QJsonDocument(FakeBackendSession::sessionJson(
                                                 userId, clock.now().toSecsSinceEpoch() + 3600))
                                   .toJson());
        ServiceEndpoints endpoints;
        endpoints.backendProjectURL = fake->url();
        endpoints.backendAnonKey = QStringLiteral("anon-key-for-benchmarks");
        BackendOptions options;
        options.clock = &clock;
        options.autoRefreshToken = false;
        client = std::make_unique<BackendClient>(endpoints, storage, options);
    }

    ~ThreadedFakeBackend()
    {
        client.reset();
        QMetaObject::invokeMethod(fake, [this] { delete fake; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }

    QThread thread;
    FakeBackend *fake = nullptr;
    ManualClock clock;
    std::unique_ptr<BackendClient> client;
};
