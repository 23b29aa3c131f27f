#pragma once

#include <QString>
#include <QUrl>

// Where the services live. Built-in defaults, each overridable from the environment so that
// tests and local runs can point the app at a server on 127.0.0.1:
//   VORLA_BACKEND_URL, VORLA_BACKEND_ANON_KEY, VORLA_WEB_HOST, VORLA_MCP_HOST,
//   VORLA_ANALYTICS_KEY, VORLA_ANALYTICS_HOST, VORLA_OPENAI_BASE_URL, VORLA_UPDATE_FEED_URL,
//   VORLA_BACKEND_STORAGE_URL
struct ServiceEndpoints
{
    QUrl backendProjectURL;
    QString backendAnonKey;
    // Storage of a hosted project lives on its own host: the project's host with the project
    // domain suffix swapped for the storage suffix. Any other host (a local service) serves
    // storage itself. An explicit storage URL wins over both.
    QString backendProjectDomainSuffix;
    QString backendStorageDomainSuffix;
    QUrl backendStorageURL; // empty unless set
    QUrl webHost;
    QUrl mcpHost;
    QString analyticsKey; // empty: analytics sends nothing
    QUrl analyticsHost;
    QUrl openAIBaseURL;
    // The JSON document naming the newest release of the desktop app (see UpdateFeedChecker);
    // the build's VORLA_UPDATE_FEED_URL, empty when the build has no feed.
    QUrl updateFeedURL;
    // The companion iPhone app's page in the App Store (a built-in constant).
    QUrl companionAppStoreURL;

    static ServiceEndpoints builtInDefaults();
    // The built-in defaults with every environment override applied.
    static ServiceEndpoints fromEnvironment();
    // The process-wide value, read from the environment on first use.
    static const ServiceEndpoints &current();
};
