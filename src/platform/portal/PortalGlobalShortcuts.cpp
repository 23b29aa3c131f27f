#include "PortalGlobalShortcuts.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QLoggingCategory>
#include <QPointer>

Q_DECLARE_LOGGING_CATEGORY(lcPortal)

const QString PortalGlobalShortcuts::interface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

PortalGlobalShortcuts::PortalGlobalShortcuts(DesktopPortal portal, QObject *parent)
    : QObject(parent)
    , m_portal(std::move(portal))
{
    PortalShortcut::registerType();
    QDBusConnection connection = m_portal.connection();
    connection.connect(DesktopPortal::service, DesktopPortal::objectPath, interface, QStringLiteral("Activated"), this,
                       SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    connection.connect(DesktopPortal::service, DesktopPortal::objectPath, interface, QStringLiteral("ShortcutsChanged"),
                       this, SLOT(onShortcutsChanged(QDBusMessage)));
}

PortalGlobalShortcuts::~PortalGlobalShortcuts()
{
    close();
}

QString PortalGlobalShortcuts::triggerText(QKeyCombination keys)
{
    const Qt::Key key = keys.key();
    QString name;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        name = QChar(u'a' + (key - Qt::Key_A));
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        name = QChar(u'0' + (key - Qt::Key_0));
    else
        return {};
    QStringList parts;
    const Qt::KeyboardModifiers modifiers = keys.keyboardModifiers();
    if (modifiers & Qt::MetaModifier)
        parts << QStringLiteral("LOGO");
    if (modifiers & Qt::ControlModifier)
        parts << QStringLiteral("CTRL");
    if (modifiers & Qt::AltModifier)
        parts << QStringLiteral("ALT");
    if (modifiers & Qt::ShiftModifier)
        parts << QStringLiteral("SHIFT");
    parts << name;
    return parts.join(QLatin1Char('+'));
}

void PortalGlobalShortcuts::close()
{
    ++m_attempt;
    if (m_session.isEmpty())
        return;
    m_portal.closeSession(m_session);
    m_session.clear();
    m_id.clear();
}

void PortalGlobalShortcuts::onActivated(const QDBusObjectPath &session, const QString &id, qulonglong,
                                        const QVariantMap &)
{
    if (!m_session.isEmpty() && session.path() == m_session)
        Q_EMIT activated(id);
}

// ShortcutsChanged (o session_handle, a(sa{sv}) shortcuts): every shortcut of the session
// with the keys it has now.
void PortalGlobalShortcuts::onShortcutsChanged(const QDBusMessage &message)
{
    const QVariantList arguments = message.arguments();
    if (m_session.isEmpty() || arguments.size() < 2
        || arguments.first().value<QDBusObjectPath>().path() != m_session)
        return;
    const auto given = qdbus_cast<QList<PortalShortcut>>(arguments.at(1).value<QDBusArgument>());
    const auto ours = std::find_if(given.cbegin(), given.cend(), [this](const PortalShortcut &s) { return s.id == m_id; });
    const QString trigger =
        ours == given.cend() ? QString() : ours->properties.value(QStringLiteral("trigger_description")).toString();
    qCInfo(lcPortal, "The desktop changed the keys of the shortcut \"%s\": %s", qUtf8Printable(m_id),
           ours == given.cend() ? "none" : qUtf8Printable(trigger));
    Q_EMIT keysChanged(m_id, ours != given.cend(), trigger);
}

QCoro::Task<PortalGlobalShortcuts::Binding> PortalGlobalShortcuts::bind(QString id, QString description,
                                                                       QString preferredTrigger)
{
    close();
    const DesktopPortal portal = m_portal;
    const QPointer<PortalGlobalShortcuts> self(this);
    const quint64 attempt = m_attempt;
    const auto current = [self, attempt] { return self && self->m_attempt == attempt; };
    Binding binding;

    QCoro::Task<PortalResponse> creating = portal.createSession(interface, {}, sessionTimeout);
    const PortalResponse created = co_await std::move(creating);
    if (!created.succeeded()) {
        binding.status = created.status;
        co_return binding;
    }
    const QString session = DesktopPortal::sessionHandle(created.results);
    if (!current()) {
        portal.closeSession(session);
        binding.status = PortalStatus::cancelled;
        co_return binding;
    }
    self->m_session = session;
    self->m_id = id;

    QVariantMap properties{{QStringLiteral("description"), description}};
    if (!preferredTrigger.isEmpty())
        properties.insert(QStringLiteral("preferred_trigger"), preferredTrigger);
    const QList<PortalShortcut> shortcuts{{id, properties}};
    const QString method = QStringLiteral("BindShortcuts");
    const QVariantList arguments{QVariant::fromValue(QDBusObjectPath(session)), QVariant::fromValue(shortcuts),
                                 QString()};
    QCoro::Task<PortalResponse> asking = portal.request(interface, method, arguments, {}, bindTimeout);
    const PortalResponse bound = co_await std::move(asking);
    if (!current()) {
        portal.closeSession(session);
        binding.status = PortalStatus::cancelled;
        co_return binding;
    }
    binding.status = bound.status;
    if (bound.succeeded()) {
        const auto given = qdbus_cast<QList<PortalShortcut>>(bound.results.value(QStringLiteral("shortcuts")));
        const auto ours = std::find_if(given.cbegin(), given.cend(), [&id](const PortalShortcut &s) { return s.id == id; });
        binding.hasKeys = ours != given.cend();
        if (binding.hasKeys) {
            binding.triggerDescription = ours->properties.value(QStringLiteral("trigger_description")).toString();
        } else {
            // The user assigns the keys later, in the desktop's settings: the session stays open
            // for ShortcutsChanged.
            qCInfo(lcPortal, "The desktop took the shortcut \"%s\" without keys yet.", qUtf8Printable(id));
        }
    }
    if (!binding.succeeded())
        self->close();
    co_return binding;
}
