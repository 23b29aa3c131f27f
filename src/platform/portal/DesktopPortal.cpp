#include "DesktopPortal.h"

#include "CancelToken.h"
#include "Clock.h"
#include "PortalRequest.h"

#include <QCoroSignal>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QLoggingCategory>
#include <QPointer>
#include <QUuid>

#include <memory>

Q_LOGGING_CATEGORY(lcPortal, "vorla.portal")

const QString DesktopPortal::service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString DesktopPortal::objectPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString DesktopPortal::requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString DesktopPortal::sessionInterface = QStringLiteral("org.freedesktop.portal.Session");

namespace {


struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

// Ends `request` as timed out once `after` has passed, unless `stop` is cancelled first.
QCoro::Task<> expireAfter(Clock *clock, std::chrono::milliseconds after, CancelToken stop,
                          QPointer<PortalRequest> request)
{
    const bool slept = co_await clock->sleep(after, stop);
    if (slept && request)
        request->expire();
}

} // namespace

DesktopPortal::DesktopPortal()
    : DesktopPortal(QDBusConnection::sessionBus(), Clock::system())
{
}

DesktopPortal::DesktopPortal(QDBusConnection connection, Clock *clock)
    : m_connection(std::move(connection))
    , m_clock(clock)
{
}

QString DesktopPortal::handlePath(const QDBusConnection &connection, const QString &kind, const QString &token)
{
    QString sender = connection.baseService();
    if (sender.startsWith(QLatin1Char(':')))
        sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return objectPath + QLatin1Char('/') + kind + QLatin1Char('/') + sender + QLatin1Char('/') + token;
}

QString DesktopPortal::newToken()
{
    return QStringLiteral("vorla_") + QUuid::createUuid().toString(QUuid::Id128);
}

QString DesktopPortal::sessionHandle(const QVariantMap &results)
{
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    if (handle.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return handle.value<QDBusObjectPath>().path();
    return handle.toString();
}

QCoro::Task<QDBusMessage> DesktopPortal::call(QString interface, QString method, QVariantList arguments) const
{
    const QDBusConnection connection = m_connection;
    if (!connection.isConnected()) {
        co_return QDBusMessage::createError(QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
                                            QStringLiteral("There is no session bus."));
    }
    QDBusMessage message = QDBusMessage::createMethodCall(service, objectPath, interface, method);
    message.setArguments(arguments);
    std::unique_ptr<QDBusPendingCallWatcher, DeleteLater> watcher(
        new QDBusPendingCallWatcher(connection.asyncCall(message, int(callTimeout.count()))));
    co_await qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
    const QDBusMessage reply = watcher->reply();
    co_return reply;
}

QCoro::Task<PortalResponse> DesktopPortal::request(QString interface, QString method, QVariantList arguments,
                                                   QVariantMap options, std::chrono::milliseconds timeout) const
{
    // Copies: this object may be gone once the first wait returns.
    const QDBusConnection connection = m_connection;
    Clock *clock = m_clock;
    if (!connection.isConnected())
        co_return PortalResponse::fromError(QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
                                            QStringLiteral("There is no session bus."));

    const QString token = newToken();
    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    // Listening starts before the call, so that an answer sent at once is not missed.
    std::unique_ptr<PortalRequest, DeleteLater> pending(new PortalRequest(connection));
    const QString expected = handlePath(connection, QStringLiteral("request"), token);
    pending->listen(expected);

    QCoro::Task<QDBusMessage> calling = DesktopPortal(connection, clock).call(interface, method, arguments);
    const QDBusMessage reply = co_await std::move(calling);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCInfo(lcPortal, "The portal refused %s.%s: %s %s", qUtf8Printable(interface), qUtf8Printable(method),
               qUtf8Printable(reply.errorName()), qUtf8Printable(reply.errorMessage()));
        co_return PortalResponse::fromError(reply.errorName(), reply.errorMessage());
    }
    const QString handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
    // Portals older than the handle token choose the request's path themselves.
    if (!handle.isEmpty() && handle != expected)
        pending->listen(handle);

    if (!pending->isFinished()) {
        const CancelToken stop = CancelToken::create();
        expireAfter(clock, timeout, stop, QPointer<PortalRequest>(pending.get())); // runs on by itself
        co_await qCoro(pending.get(), &PortalRequest::finished);
        stop.cancel();
    }
    if (pending->hasExpired()) {
        qCWarning(lcPortal, "The portal did not answer %s.%s in time; the request is closed.",
                  qUtf8Printable(interface), qUtf8Printable(method));
        connection.send(QDBusMessage::createMethodCall(service, handle.isEmpty() ? expected : handle,
                                                       requestInterface, QStringLiteral("Close")));
        co_return PortalResponse::timeout();
    }
    const uint code = *pending->code();
    if (code != 0) {
        qCInfo(lcPortal, "The portal answered %s.%s with %s", qUtf8Printable(interface), qUtf8Printable(method),
               qUtf8Printable(PortalResponse::describe(code, pending->results())));
    }
    co_return PortalResponse::fromCode(code, pending->results());
}

QCoro::Task<PortalResponse> DesktopPortal::createSession(QString interface, QVariantMap options,
                                                         std::chrono::milliseconds timeout) const
{
    options.insert(QStringLiteral("session_handle_token"), newToken());
    const QString method = QStringLiteral("CreateSession");
    QCoro::Task<PortalResponse> creating = request(interface, method, {}, options, timeout);
    PortalResponse response = co_await std::move(creating);
    if (response.succeeded() && sessionHandle(response.results).isEmpty()) {
        qCWarning(lcPortal, "The portal created a %s session without a handle.", qUtf8Printable(interface));
        response.status = PortalStatus::failed;
    }
    co_return response;
}

void DesktopPortal::closeSession(const QString &sessionHandle) const
{
    if (sessionHandle.isEmpty() || !m_connection.isConnected())
        return;
    QDBusConnection connection = m_connection;
    connection.send(QDBusMessage::createMethodCall(service, sessionHandle, sessionInterface, QStringLiteral("Close")));
}
