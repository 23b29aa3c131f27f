#include "FreedesktopNotificationBus.h"

#include "AppInfo.h"

#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QLoggingCategory>

#include <memory>

Q_LOGGING_CATEGORY(lcNotificationBus, "vorla.notifications")

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
// The action a click on the notification's body invokes.
const QString defaultAction = QStringLiteral("default");

struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

QDBusMessage call(const QString &method, const QList<QVariant> &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return message;
}

} // namespace

FreedesktopNotificationBus::FreedesktopNotificationBus(QObject *parent)
    : FreedesktopNotificationBus(QDBusConnection::sessionBus(), parent)
{
}

FreedesktopNotificationBus::FreedesktopNotificationBus(const QDBusConnection &connection, QObject *parent)
    : NotificationBus(parent)
    , m_connection(connection)
{
    QDBusConnection &bus = m_connection;
    if (!bus.isConnected())
        return;
    bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                SLOT(onActionInvoked(uint, QString)));
    bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                SLOT(onNotificationClosed(uint, uint)));
}

QCoro::Task<bool> FreedesktopNotificationBus::serviceAnswers()
{
    const QDBusMessage message = call(QStringLiteral("GetCapabilities"));
    std::unique_ptr<QDBusPendingCallWatcher, DeleteLater> watcher(
        new QDBusPendingCallWatcher(m_connection.asyncCall(message, callTimeoutMs)));
    co_await qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
    co_return watcher->reply().type() == QDBusMessage::ReplyMessage;
}

QCoro::Task<NotificationBus::Authorization> FreedesktopNotificationBus::authorizationStatus()
{
    if (!m_connection.isConnected())
        co_return unavailable;
    const bool answers = co_await serviceAnswers();
    co_return answers ? authorized : unavailable;
}

// The desktop has no per-app permission: a running notification service is the permission,
// and without one (or without a session bus to reach it) the request cannot be made at all.
QCoro::Task<std::optional<bool>> FreedesktopNotificationBus::requestAuthorization()
{
    if (!m_connection.isConnected())
        co_return std::nullopt;
    const bool answers = co_await serviceAnswers();
    co_return answers ? std::optional<bool>(true) : std::nullopt;
}

// The id is noted as the answer comes in, in the same event: a tap the daemon sends right
// behind it is handled after it (a coroutine would resume one event later, after the tap).
void FreedesktopNotificationBus::post(const QString &title, const QString &body, const QVariantMap &userInfo)
{
    if (!m_connection.isConnected())
        return;
    const QString appName = QLatin1String(AppInfo::applicationName);
    const QString icon = QLatin1String(AppInfo::applicationId);
    const QStringList actions{defaultAction, QStringLiteral("Open")};
    const QVariantMap hints{{QStringLiteral("desktop-entry"), icon}};
    const QDBusMessage message = call(QStringLiteral("Notify"), {appName, uint(0), icon, title, body, actions, hints, -1});
    auto *watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(message, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, userInfo](QDBusPendingCallWatcher *answered) {
        answered->deleteLater();
        noteShown(answered->reply(), userInfo);
    });
}

void FreedesktopNotificationBus::noteShown(const QDBusMessage &reply, const QVariantMap &userInfo)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCInfo(lcNotificationBus, "The notification service did not show a notification.");
        return;
    }
    m_shown.insert(reply.arguments().constFirst().toUInt(), userInfo);
}

void FreedesktopNotificationBus::onActionInvoked(uint id, const QString &)
{
    const auto found = m_shown.constFind(id);
    if (found == m_shown.constEnd())
        return; // another program's notification
    const QVariantMap userInfo = found.value();
    m_shown.erase(found);
    Q_EMIT tapped(userInfo);
}

void FreedesktopNotificationBus::onNotificationClosed(uint id, uint)
{
    m_shown.remove(id);
}
