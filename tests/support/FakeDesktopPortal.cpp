#include "FakeDesktopPortal.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString root = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalPrefix = QStringLiteral("org.freedesktop.portal.");

QVariantMap toMap(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

} // namespace

QVariantMap FakeDesktopPortal::Call::options() const
{
    return arguments.isEmpty() ? QVariantMap() : toMap(arguments.last());
}

FakeDesktopPortal::FakeDesktopPortal(QDBusConnection connection)
    : m_connection(std::move(connection))
{
    m_connection.registerVirtualObject(root, this, QDBusConnection::SubPath);
    m_connection.registerService(service);
}

FakeDesktopPortal::~FakeDesktopPortal()
{
    m_connection.unregisterService(service);
    m_connection.unregisterObject(root, QDBusConnection::UnregisterTree);
}

QStringList FakeDesktopPortal::callNames() const
{
    QStringList names;
    for (const Call &call : m_calls) {
        QString interface = call.interface;
        if (interface.startsWith(portalPrefix))
            interface.remove(0, portalPrefix.size());
        names << interface + QLatin1Char('.') + call.member;
    }
    return names;
}

QString FakeDesktopPortal::introspect(const QString &) const
{
    return {};
}

bool FakeDesktopPortal::handleMessage(const QDBusMessage &message, const QDBusConnection &)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    // Answered on this object's thread, whichever thread D-Bus delivers on.
    message.setDelayedReply(true);
    QMetaObject::invokeMethod(this, [this, message] { dispatch(message); }, Qt::QueuedConnection);
    return true;
}

QString FakeDesktopPortal::handlePath(const QDBusMessage &message, const QString &kind, const QString &tokenKey) const
{
    QString sender = message.service();
    sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString token = toMap(message.arguments().value(message.arguments().size() - 1)).value(tokenKey).toString();
    return root + QLatin1Char('/') + kind + QLatin1Char('/') + sender + QLatin1Char('/') + token;
}

void FakeDesktopPortal::answerPropertyRead(const QDBusMessage &message)
{
    ++m_propertyReads;
    const QVariantList arguments = message.arguments();
    const QString key = arguments.value(0).toString() + QLatin1Char('.') + arguments.value(1).toString();
    const auto found = m_properties.constFind(key);
    if (found == m_properties.cend()) {
        m_connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                                   QStringLiteral("No such property")));
        return;
    }
    m_connection.send(message.createReply(QVariant::fromValue(QDBusVariant(*found))));
}

void FakeDesktopPortal::dispatch(const QDBusMessage &message)
{
    if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties")
        && message.member() == QLatin1String("Get")) {
        answerPropertyRead(message);
        return;
    }
    m_calls.append({message.path(), message.interface(), message.member(), message.arguments()});
    if (message.member() == QLatin1String("Close")) {
        m_connection.send(message.createReply());
        return;
    }
    const auto found = m_answers.constFind(message.member());
    if (found == m_answers.cend()) {
        m_connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                                   QStringLiteral("No such method")));
        return;
    }
    const Answer &answer = *found;
    switch (answer.kind) {
    case Answer::error:
        m_connection.send(message.createErrorReply(answer.errorName, QStringLiteral("Refused by the fake portal")));
        return;
    case Answer::reply:
        m_connection.send(message.createReply(answer.replyArguments));
        return;
    case Answer::silent:
    case Answer::respond:
        break;
    }
    const QString request = handlePath(message, QStringLiteral("request"), QStringLiteral("handle_token"));
    m_calls.last().requestPath = request;
    m_connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
    if (answer.kind == Answer::silent)
        return;
    QVariantMap results = answer.results;
    if (message.member() == QLatin1String("CreateSession") && answer.code == 0
        && !results.contains(QStringLiteral("session_handle"))) {
        m_lastSession = handlePath(message, QStringLiteral("session"), QStringLiteral("session_handle_token"));
        results.insert(QStringLiteral("session_handle"), m_lastSession);
    }
    emitSignal(request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
               {answer.code, results});
}

void FakeDesktopPortal::respond(const Call &call, uint code, const QVariantMap &results)
{
    emitSignal(call.requestPath, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
               {code, results});
}

void FakeDesktopPortal::emitSignal(const QString &path, const QString &interface, const QString &name,
                                   const QVariantList &arguments)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
    signal.setArguments(arguments);
    m_connection.send(signal);
}
