#include "Analytics.h"

#include "AnalyticsClient.h"
#include "AppInfo.h"
#include "Clock.h"
#include "HttpAnalyticsClient.h"
#include "ServiceEndpoints.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMutex>
#include <QNetworkAccessManager>

namespace {

QMutex clientMutex;
std::shared_ptr<AnalyticsClient> sharedClient;
Clock *identifyClock = nullptr;

std::shared_ptr<AnalyticsClient> currentClient()
{
    QMutexLocker lock(&clientMutex);
    return sharedClient;
}

QString isoText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODate);
}

// Adds every key of `extra` that `base` lacks.
QVariantMap merged(QVariantMap base, const QVariantMap &extra)
{
    for (auto it = extra.cbegin(); it != extra.cend(); ++it) {
        if (!base.contains(it.key()))
            base.insert(it.key(), it.value());
    }
    return base;
}

// "Application Opened" when the application becomes active, "Application Backgrounded" when
// it stops being active, as the analytics service's own clients report them.
void captureLifecycleEvents()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    if (auto client = currentClient())
        client->capture(QStringLiteral("Application Opened"),
                        {{QStringLiteral("from_background"), false},
                         {QStringLiteral("version"), AppInfo::version()}});
    auto wasActive = std::make_shared<bool>(app->applicationState() == Qt::ApplicationActive);
    QObject::connect(app, &QGuiApplication::applicationStateChanged, app,
                     [wasActive](Qt::ApplicationState state) {
                         const bool active = state == Qt::ApplicationActive;
                         if (active == *wasActive)
                             return;
                         *wasActive = active;
                         auto client = currentClient();
                         if (!client)
                             return;
                         if (active)
                             client->capture(QStringLiteral("Application Opened"),
                                             {{QStringLiteral("from_background"), true},
                                              {QStringLiteral("version"), AppInfo::version()}});
                         else
                             client->capture(QStringLiteral("Application Backgrounded"), {});
                     });
}

} // namespace

void Analytics::configure()
{
    auto *app = QCoreApplication::instance();
    if (!app)
        return;
    // Read afresh: the app sets analytics up before its local service has said where it
    // listens, and the process-wide endpoints must not be fixed before that.
    const ServiceEndpoints endpoints = ServiceEndpoints::fromEnvironment();
    HttpAnalyticsClient::Options options;
    options.apiKey = endpoints.analyticsKey;
    options.host = endpoints.analyticsHost;
    auto *network = new QNetworkAccessManager(app);
    auto client = std::make_shared<HttpAnalyticsClient>(options, network, Clock::system(),
                                                        UserDefaults::standard());
    client->registerSuperProperties(commonProperties());
    setClient(client);
    // The client is a QObject: let it go before the application object does.
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { setClient(nullptr); });
    captureLifecycleEvents();
}

void Analytics::setClient(std::shared_ptr<AnalyticsClient> client)
{
    std::shared_ptr<AnalyticsClient> previous;
    QMutexLocker lock(&clientMutex);
    previous = std::exchange(sharedClient, std::move(client));
    lock.unlock();
}

AnalyticsClient *Analytics::client()
{
    return currentClient().get();
}

void Analytics::setClock(Clock *clock)
{
    identifyClock = clock;
}

QVariantMap Analytics::commonProperties()
{
    const QString version = AppInfo::version();
    return {{QStringLiteral("platform"), QStringLiteral("macos")},
            {QStringLiteral("app_version"), version.isEmpty() ? QStringLiteral("unknown") : version}};
}

void Analytics::track(AnalyticsEvent event, const QVariantMap &properties)
{
    if (auto client = currentClient())
        client->capture(wireName(event), merged(properties, commonProperties()));
}

QVariantMap Analytics::personSetProperties(const AnalyticsUser &user,
                                           const QVariantMap &personProperties,
                                           const QDateTime &now)
{
    QVariantMap set = personProperties;
    set.insert(QStringLiteral("email"), user.email.value_or(QString()));
    set.insert(QStringLiteral("used_macos"), true);
    set.insert(QStringLiteral("last_seen_macos_at"), isoText(now));
    set.insert(QStringLiteral("macos_app_version"),
               commonProperties().value(QStringLiteral("app_version")));
    return set;
}

QVariantMap Analytics::personSetOnceProperties(const AnalyticsUser &user, const QDateTime &now)
{
    QVariantMap setOnce{{QStringLiteral("first_seen_macos_at"), isoText(now)}};
    const QJsonValue platform = user.userMetadata.value(QStringLiteral("signup_platform"));
    const QString text = platform.isString() ? platform.toString() : QString();
    if (text == QLatin1String("ios") || text == QLatin1String("web")
        || text == QLatin1String("macos")) {
        setOnce.insert(QStringLiteral("signup_source"), text);
        setOnce.insert(QStringLiteral("signup_platform"), text);
        setOnce.insert(QStringLiteral("signup_at"), isoText(user.createdAt));
    }
    return setOnce;
}

void Analytics::identify(const AnalyticsUser &user, const QVariantMap &personProperties)
{
    auto client = currentClient();
    if (!client)
        return;
    const QDateTime now = (identifyClock ? identifyClock : Clock::system())->now();
    client->identify(user.id.toString(QUuid::WithoutBraces).toLower(),
                     personSetProperties(user, personProperties, now),
                     personSetOnceProperties(user, now));
}

void Analytics::trackActiveUsage(const QString &trigger)
{
    const QVariantMap properties{{QStringLiteral("source"), QStringLiteral("macos")},
                                 {QStringLiteral("retention_surface"), QStringLiteral("macos_app")},
                                 {QStringLiteral("retention_event"), true},
                                 {QStringLiteral("trigger"), trigger}};
    if (auto client = currentClient())
        client->capture(wireName(AnalyticsEvent::vorlaActiveUsage),
                        merged(properties, commonProperties()));
}

void Analytics::reset()
{
    if (auto client = currentClient())
        client->reset();
}
