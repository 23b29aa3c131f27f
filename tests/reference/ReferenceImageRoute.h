#pragma once

#include "ReferenceFixture.h"
#include "StorageImageLoader.h"

namespace ReferenceTest {

// Sends every picture a reference view loads to `fixture`'s fake backend: the addresses entries
// build (from the endpoints, read once on first use) and the shared image loader's client.
inline void routeImagesTo(Fixture *fixture)
{
    qputenv("VORLA_BACKEND_URL", fixture->fake.url().toString().toUtf8());
    qputenv("VORLA_WEB_HOST", fixture->fake.url().toString().toUtf8());
    StorageImageLoader::Environment environment;
    environment.backend = [fixture] { return fixture->client.get(); };
    environment.currentUserId = [] { return userA; };
    StorageImageLoader::shared().setEnvironment(environment);
}

} // namespace ReferenceTest
