#include "ServiceEndpoints.h"

#include "BackendReadiness.h"

#include <QtGlobal>

#ifndef VORLA_UPDATE_FEED_URL
#define VORLA_UPDATE_FEED_URL ""
#endif

namespace {

QString envOr(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

QUrl urlEnvOr(const char *name, const QUrl &fallback)
{
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        return fallback;
    const QUrl url(value, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() ? url : fallback;
}

} // namespace

ServiceEndpoints ServiceEndpoints::builtInDefaults()
{
    ServiceEndpoints e;
    e.backendProjectURL = QUrl(QStringLiteral("https://api.vorla.app"));
    // The project's public (anonymous) key: it only identifies the project; row access is
    // enforced by the backend's policies with the signed-in user's token.
    e.backendAnonKey = QStringLiteral("vorla-public-anon-key");
    e.backendProjectDomainSuffix = QStringLiteral(".vorla.app");
    e.backendStorageDomainSuffix = QStringLiteral(".storage.vorla.app");
    e.webHost = QUrl(QStringLiteral("https://vorla.app"));
    e.mcpHost = QUrl(QStringLiteral("https://mcp.vorla.app"));
    e.analyticsKey = QString();
    e.analyticsHost = QUrl(QStringLiteral("https://us.i.posthog.com"));
    e.openAIBaseURL = QUrl(QStringLiteral("https://api.openai.com/v1"));
    e.updateFeedURL = QUrl(QStringLiteral(VORLA_UPDATE_FEED_URL)); // empty when the build has none
    e.companionAppStoreURL = QUrl(QStringLiteral("https://apps.apple.com/us/app/vorla/id6741524892"));
    return e;
}

ServiceEndpoints ServiceEndpoints::fromEnvironment()
{
    ServiceEndpoints e = builtInDefaults();
    e.backendProjectURL = urlEnvOr("VORLA_BACKEND_URL", e.backendProjectURL);
    e.backendAnonKey = envOr("VORLA_BACKEND_ANON_KEY", e.backendAnonKey);
    e.backendStorageURL = urlEnvOr("VORLA_BACKEND_STORAGE_URL", e.backendStorageURL);
    e.webHost = urlEnvOr("VORLA_WEB_HOST", e.webHost);
    e.mcpHost = urlEnvOr("VORLA_MCP_HOST", e.mcpHost);
    e.analyticsKey = envOr("VORLA_ANALYTICS_KEY", e.analyticsKey);
    e.analyticsHost = urlEnvOr("VORLA_ANALYTICS_HOST", e.analyticsHost);
    e.openAIBaseURL = urlEnvOr("VORLA_OPENAI_BASE_URL", e.openAIBaseURL);
    e.updateFeedURL = urlEnvOr("VORLA_UPDATE_FEED_URL", e.updateFeedURL);
    return e;
}

const ServiceEndpoints &ServiceEndpoints::current()
{
    static const ServiceEndpoints value = [] {
        if (!BackendReadiness::shared().isReady())
            qWarning("The service endpoints were read before the local service said where it listens.");
        return fromEnvironment();
    }();
    return value;
}
