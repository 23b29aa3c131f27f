#pragma once

#include "BackendClient.h"
#include "FakeBackend.h"
#include "MemorySessionStorage.h"
#include "AwaitTask.h"

#include <QCoroTask>

#include <memory>

inline constexpr auto testAnonKey = "anon-key-for-tests";

// A client pointed at a fake backend, with an in-memory session storage.
struct BackendTestClient
{
    explicit BackendTestClient(FakeBackend &fake, BackendOptions options = {})
        : storage(std::make_shared<MemorySessionStorage>())
    {
        ServiceEndpoints endpoints;
        endpoints.backendProjectURL = fake.url();
        endpoints.backendAnonKey = QString::fromLatin1(testAnonKey);
        client = std::make_unique<BackendClient>(endpoints, storage, options);
    }

    std::shared_ptr<MemorySessionStorage> storage;
    std::unique_ptr<BackendClient> client;
};

