#include "MacPushService.h"

#include "BackendClient.h"
#include "BackendConnection.h"
#include "Clock.h"
#include "FreedesktopNotificationBus.h"
#include "ServiceEndpoints.h"
#include "UnavailablePushTokenProvider.h"
#include "UrlOpener.h"
#include "UserDefaults.h"
#include "UuidText.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>

#include <array>


Q_LOGGING_CATEGORY(lcPush, "vorla.push")

namespace {

constexpr int secretBytes = 32;

MacPushService::Environment completed(MacPushService::Environment env)
{
    if (!env.defaults)
        env.defaults = UserDefaults::standard();
    if (!env.clock)
        env.clock = Clock::system();
    if (!env.client)
        env.client = &backendClient();
    if (env.webHost.isEmpty())
        env.webHost = ServiceEndpoints::current().webHost;
    if (!env.isApplicationActive)
        env.isApplicationActive = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
    if (!env.timeZone)
        env.timeZone = [] { return QTimeZone::systemTimeZone(); };
    return env;
}

QString newDeviceSecret()
{
    std::array<quint32, secretBytes / 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char *>(words.data()), secretBytes);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool sameUser(const std::optional<QUuid> &a, const std::optional<QUuid> &b)
{
    return a && b && *a == *b;
}

// The path of a tapped link, percent-decoded and without a trailing slash.
QString tapPath(const QUrl &url)
{
    QString path = url.path(QUrl::FullyDecoded);
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

MacPushService::MacPushService(QObject *parent)
    : MacPushService(Environment{}, parent)
{
}

MacPushService::MacPushService(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(completed(std::move(environment)))
    , m_client(m_env.client)
    , m_network(new QNetworkAccessManager(this))
    , m_endpoint(m_env.webHost, m_network)
    , m_provider(m_env.provider ? m_env.provider : new UnavailablePushTokenProvider(this))
    , m_notifications(m_env.notifications ? m_env.notifications : new FreedesktopNotificationBus(this))
{
    loadDeviceIdentity();
    connect(m_provider, &PushTokenProvider::messageReceived, this, &MacPushService::willPresentNotification);
    connect(m_notifications, &NotificationBus::tapped, this, &MacPushService::didReceiveNotificationResponse);
    if (m_client)
        connect(m_client->auth(), &AuthClient::stateChanged, this, &MacPushService::hasOptedInChanged);
    connect(this, &MacPushService::errorChanged, this, &MacPushService::statusMessageChanged);
    connect(this, &MacPushService::permissionChanged, this, &MacPushService::statusMessageChanged);
}

MacPushService::~MacPushService()
{
    m_heartbeatTask.cancel();
}

// MARK: Device identity

void MacPushService::loadDeviceIdentity()
{
    UserDefaults *defaults = m_env.defaults;
    const QString idKey = QLatin1String(deviceIDKey);
    const QString secretKey = QLatin1String(deviceSecretKey);
    m_deviceID = defaults->contains(idKey) && defaults->value(idKey)->isString()
                     ? defaults->stringValue(idKey)
                     : UuidText::upper(QUuid::createUuid());
    m_secret = defaults->contains(secretKey) && defaults->value(secretKey)->isString()
                   ? defaults->stringValue(secretKey)
                   : newDeviceSecret();
    defaults->setString(idKey, m_deviceID);
    defaults->setString(secretKey, m_secret);
}

QString MacPushService::deviceTokenText(const QByteArray &token)
{
    return QString::fromLatin1(token.toHex());
}

int MacPushService::utcOffsetMinutes(const QTimeZone &zone, const QDateTime &moment)
{
    return zone.offsetFromUtc(moment) / 60; // integer division truncates toward zero
}

// MARK: State

void MacPushService::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void MacPushService::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

void MacPushService::setPendingUpload(bool pending)
{
    if (m_pendingUpload == pending)
        return;
    m_pendingUpload = pending;
    Q_EMIT pendingUploadChanged();
}

void MacPushService::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged();
}

void MacPushService::setPermission(NotificationBus::Authorization permission)
{
    if (m_permission == permission)
        return;
    m_permission = permission;
    Q_EMIT permissionChanged();
}

void MacPushService::setPendingEnable(bool pending)
{
    if (m_pendingEnable == pending)
        return;
    m_pendingEnable = pending;
    Q_EMIT pendingEnableChanged();
}

void MacPushService::setSuspended(bool suspended)
{
    if (m_suspended == suspended)
        return;
    m_suspended = suspended;
    Q_EMIT suspendedChanged();
}

void MacPushService::setToken(const std::optional<QString> &token)
{
    if (m_token == token)
        return;
    m_token = token;
    Q_EMIT tokenChanged();
}

void MacPushService::setHeartbeatTask(TaskHandle task)
{
    if (m_heartbeatTask == task)
        return;
    m_heartbeatTask = task;
    Q_EMIT heartbeatTaskChanged();
}

void MacPushService::cancelHeartbeat()
{
    m_heartbeatTask.cancel();
    setHeartbeatTask({});
}

// MARK: Account and opt-in

std::optional<QUuid> MacPushService::currentUserId() const
{
    if (!m_client)
        return std::nullopt;
    const std::optional<AuthUser> user = m_client->auth()->currentUser();
    return user ? UuidText::parse(user->id) : std::nullopt;
}

QString MacPushService::optedInKey(const QUuid &user) const
{
    return QLatin1String(optedInKeyPrefix) + UuidText::upper(user);
}

bool MacPushService::isOptedIn(const QUuid &user) const
{
    return m_env.defaults->boolValue(optedInKey(user), false);
}

void MacPushService::setOptedIn(const QUuid &user, bool optedIn)
{
    m_env.defaults->setBool(optedInKey(user), optedIn);
    Q_EMIT hasOptedInChanged();
}

bool MacPushService::hasOptedIn() const
{
    const std::optional<QUuid> user = currentUserId();
    return user && isOptedIn(*user);
}

bool MacPushService::hasAnsweredStep() const
{
    const std::optional<QUuid> user = currentUserId();
    return user && m_env.defaults->boolValue(QLatin1String(stepAnsweredKeyPrefix) + UuidText::upper(*user), false);
}

void MacPushService::noteStepAnswered()
{
    if (const std::optional<QUuid> user = currentUserId())
        m_env.defaults->setBool(QLatin1String(stepAnsweredKeyPrefix) + UuidText::upper(*user), true);
}

QString MacPushService::statusMessage() const
{
    if (!m_error.isEmpty())
        return m_error;
    return m_permission == NotificationBus::unavailable ? QString::fromUtf8(authorizationFailedMessage) : QString();
}

// MARK: Operations

QCoro::Task<> MacPushService::setSignedIn(bool signedIn)
{
    const QPointer<MacPushService> self(this);
    const quint64 generation = ++m_signInGeneration;
    setSuspended(!signedIn);
    cancelHeartbeat();
    if (!signedIn) {
        co_await unregisterDevice();
        co_return;
    }
    co_await refresh();
    if (!self || generation != m_signInGeneration)
        co_return; // a later call decides
    cancelHeartbeat();
    setHeartbeatTask(TaskHandle::start([this](CancelToken cancel) { return heartbeatLoop(cancel); }));
}

QCoro::Task<> MacPushService::heartbeatLoop(CancelToken cancel)
{
    const QPointer<MacPushService> self(this);
    Clock *clock = m_env.clock;
    for (;;) {
        const bool slept = co_await clock->sleep(heartbeatInterval, cancel, ClockKind::BootTime);
        if (!slept || cancel.isCancelled() || !self)
            co_return;
        if (m_env.isApplicationActive())
            co_await refresh();
    }
}

QCoro::Task<> MacPushService::refresh()
{
    const QPointer<MacPushService> self(this);
    if (m_removalPending) {
        co_await sendRemoval();
        if (!self)
            co_return;
    }
    const QPointer<NotificationBus> bus(m_notifications);
    const NotificationBus::Authorization status = co_await bus->authorizationStatus();
    if (!self)
        co_return;
    setPermission(status);
    if (m_suspended)
        co_return;
    const std::optional<QUuid> user = currentUserId();
    if (!user)
        co_return;
    if (!m_provider->canPushRemotely()) {
        // Shown through the desktop's notification service alone: on while it answers.
        setEnabled(status == NotificationBus::authorized && isOptedIn(*user));
        if (status == NotificationBus::authorized && m_error == QString::fromUtf8(authorizationFailedMessage))
            setError({}); // a notification service runs now
        if (status == NotificationBus::denied)
            co_await disable();
        co_return;
    }
    if (status == NotificationBus::authorized || status == NotificationBus::provisional) {
        if (!isOptedIn(*user))
            co_return;
        m_provider->registerForRemoteNotifications();
        if (m_token)
            co_await sendRegistration(false);
    } else if (status == NotificationBus::denied) {
        co_await disable();
    }
}

QCoro::Task<> MacPushService::enable()
{
    const QPointer<MacPushService> self(this);
    const std::optional<QUuid> user = currentUserId();
    if (!user) {
        setError(QString::fromUtf8(signInMessage));
        co_return;
    }
    setBusy(true);
    setError({});
    const QPointer<NotificationBus> bus(m_notifications);
    const std::optional<bool> granted = co_await bus->requestAuthorization();
    if (!self)
        co_return;
    if (!granted) {
        const NotificationBus::Authorization now = co_await bus->authorizationStatus();
        if (!self)
            co_return;
        setPermission(now);
        setError(QString::fromUtf8(authorizationFailedMessage));
        setBusy(false);
        co_return;
    }
    const NotificationBus::Authorization status = co_await bus->authorizationStatus();
    if (!self)
        co_return;
    setPermission(status);
    if (!*granted) {
        setError(QString::fromUtf8(notificationsOffMessage));
        setBusy(false);
        co_return;
    }
    if (!sameUser(currentUserId(), user)) {
        setBusy(false); // signed out or another account meanwhile: nothing is stored for it
        co_return;
    }
    setOptedIn(*user, true);
    setSuspended(false);
    if (!m_provider->canPushRemotely()) {
        setEnabled(true); // nothing to register: the desktop shows the reminders
        setBusy(false);
        co_return;
    }
    setPendingEnable(true);
    m_provider->registerForRemoteNotifications();
    if (m_token) {
        co_await sendRegistration(true);
        if (!self)
            co_return;
    }
    setBusy(false);
}

QCoro::Task<> MacPushService::disable()
{
    if (const std::optional<QUuid> user = currentUserId())
        setOptedIn(*user, false);
    co_await unregisterDevice();
}

QCoro::Task<> MacPushService::unregisterDevice()
{
    cancelHeartbeat();
    setSuspended(true);
    setEnabled(false);
    setPendingEnable(false);
    m_provider->unregisterForRemoteNotifications();
    setToken(std::nullopt);
    co_await sendRemoval();
}

QCoro::Task<> MacPushService::sendRemoval()
{
    const QPointer<MacPushService> self(this);
    const PushEndpoint endpoint = m_endpoint;
    const Removal removal{m_deviceID, m_secret};
    const PushEndpoint::Outcome outcome = co_await endpoint.sendRemoval(removal);
    if (!self)
        co_return;
    if (outcome == PushEndpoint::Outcome::success) {
        m_removalPending = false;
        if (m_error == QString::fromUtf8(removalFailedMessage))
            setError({}); // the clean-up it promised has happened
        co_return;
    }
    m_removalPending = true;
    setError(QString::fromUtf8(removalFailedMessage));
}

void MacPushService::receiveDeviceToken(const QByteArray &token)
{
    if (m_suspended)
        return;
    setToken(deviceTokenText(token));
    QTimer::singleShot(0, this, [this] { sendRegistration(m_pendingEnable); });
}

QCoro::Task<> MacPushService::sendRegistration(bool enable)
{
    if (m_suspended || !m_token || !m_client)
        co_return;
    const QPointer<MacPushService> self(this);
    const QPointer<BackendClient> client(m_client);
    const QString token = *m_token;
    const QString accessToken = (co_await client->auth()->accessToken()).value_or(QString());
    if (!self || !client)
        co_return;
    const std::optional<AuthSession> session = client->auth()->currentSession();
    if (accessToken.isEmpty() || !session)
        co_return; // no session: nothing to register for, and nothing to tell
    const std::optional<QUuid> sessionUser = UuidText::parse(session->user.id);

    Registration registration;
    registration.deviceID = m_deviceID;
    registration.deviceSecret = m_secret;
    registration.subscription.token = token;
    registration.utcOffsetMinutes = utcOffsetMinutes(m_env.timeZone(), m_env.clock->now());
    registration.enable = enable;
    const PushEndpoint endpoint = m_endpoint;
    const PushEndpoint::Outcome outcome = co_await endpoint.sendRegistration(registration, accessToken);
    if (!self)
        co_return;
    if (outcome == PushEndpoint::Outcome::unreachable) {
        setError(QString::fromUtf8(saveOfflineMessage));
        co_return;
    }
    if (outcome == PushEndpoint::Outcome::rejected) {
        setError(QString::fromUtf8(saveRejectedMessage));
        co_return;
    }
    m_removalPending = false; // registered again: an older removal must not undo this
    if (m_suspended || !sameUser(currentUserId(), sessionUser)) {
        co_await unregisterDevice(); // signed out or switched account during the request
        co_return;
    }
    if (enable)
        setPendingEnable(false);
    const std::optional<bool> growthEnabled = co_await endpoint.fetchSettings(m_deviceID, accessToken);
    if (!self || m_suspended || !sameUser(currentUserId(), sessionUser))
        co_return; // the answer belongs to an account that is no longer here
    if (!growthEnabled) {
        setError(QString::fromUtf8(saveOfflineMessage));
        co_return;
    }
    setEnabled(*growthEnabled);
    setError({});
}

// MARK: Notifications

void MacPushService::willPresentNotification(const QString &title, const QString &body, const QVariantMap &userInfo)
{
    if (m_env.isApplicationActive())
        return; // in front: no banner, no sound, no list entry
    m_notifications->post(title, body, userInfo);
}

void MacPushService::didReceiveNotificationResponse(const QVariantMap &userInfo)
{
    const QVariant url = userInfo.value(QStringLiteral("url"));
    QMetaObject::invokeMethod(this, [this, url] { routeTap(url); }, Qt::QueuedConnection);
}

MacPushService::TapRoute MacPushService::tapRoute(const QVariant &url, const QUrl &webHost)
{
    if (url.typeId() != QMetaType::QString)
        return TapRoute::library;
    const QUrl link(url.toString(), QUrl::StrictMode);
    if (!link.isValid() || link.scheme() != QLatin1String("https") || link.host().isEmpty()
        || link.host() != webHost.host() || !link.userInfo().isEmpty() || link.port() != -1)
        return TapRoute::library;
    const QString path = tapPath(link);
    if (path == QLatin1String("/email/start")) {
        const QStringList actions = QUrlQuery(link).allQueryItemValues(QStringLiteral("action"), QUrl::FullyDecoded);
        return actions.contains(QLatin1String("upload")) ? TapRoute::upload : TapRoute::library;
    }
    static const QStringList pages{QStringLiteral("/discover"), QStringLiteral("/product/mcp"),
                                   QStringLiteral("/account/integrations")};
    return pages.contains(path) ? TapRoute::browser : TapRoute::library;
}

void MacPushService::routeTap(const QVariant &url)
{
    switch (tapRoute(url, m_env.webHost)) {
    case TapRoute::upload:
        setPendingUpload(true);
        if (openUpload)
            openUpload();
        return;
    case TapRoute::browser: {
        const QUrl link(url.toString(), QUrl::StrictMode);
        if (UrlOpener::shared()->open(link))
            Q_EMIT openedInBrowser(link);
        return;
    }
    case TapRoute::library:
        if (openLibrary)
            openLibrary();
        return;
    }
}
