#include "PortalScreenCast.h"

#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QLoggingCategory>
#include <QPointer>

Q_DECLARE_LOGGING_CATEGORY(lcPortal)

const QString PortalScreenCast::interface = QStringLiteral("org.freedesktop.portal.ScreenCast");

namespace {

PortalScreenCast::Started failure(PortalStatus status, const QString &step)
{
    PortalScreenCast::Started started;
    started.status = status == PortalStatus::success ? PortalStatus::failed : status;
    started.failedStep = step;
    return started;
}

} // namespace

PortalScreenCast::PortalScreenCast(DesktopPortal portal, QObject *parent)
    : QObject(parent)
    , m_portal(std::move(portal))
{
    PortalStream::registerType();
}

PortalScreenCast::~PortalScreenCast()
{
    close();
}

QString PortalScreenCast::pipelineSource(int fd, uint nodeId)
{
    return QStringLiteral("pipewiresrc fd=%1 path=%2").arg(fd).arg(nodeId);
}

void PortalScreenCast::adopt(const QString &session)
{
    m_session = session;
    QDBusConnection connection = m_portal.connection();
    connection.connect(DesktopPortal::service, m_session, DesktopPortal::sessionInterface, QStringLiteral("Closed"), this,
                       SLOT(onSessionClosed(QVariantMap)));
}

void PortalScreenCast::forget()
{
    if (m_session.isEmpty())
        return;
    QDBusConnection connection = m_portal.connection();
    connection.disconnect(DesktopPortal::service, m_session, DesktopPortal::sessionInterface, QStringLiteral("Closed"), this,
                          SLOT(onSessionClosed(QVariantMap)));
    m_session.clear();
}

void PortalScreenCast::close()
{
    ++m_attempt;
    if (m_session.isEmpty())
        return;
    m_portal.closeSession(m_session);
    forget();
}

void PortalScreenCast::onSessionClosed(const QVariantMap &)
{
    if (m_session.isEmpty())
        return;
    qCInfo(lcPortal, "The desktop ended the screen cast.");
    ++m_attempt;
    forget();
    Q_EMIT closed();
}

QCoro::Task<PortalScreenCast::Started> PortalScreenCast::start(Options options)
{
    close();
    const DesktopPortal portal = m_portal;
    const QPointer<PortalScreenCast> self(this);
    const quint64 attempt = m_attempt;
    const auto current = [self, attempt] { return self && self->m_attempt == attempt; };

    QCoro::Task<PortalResponse> creating = portal.createSession(interface, {}, stepTimeout);
    const PortalResponse created = co_await std::move(creating);
    if (!created.succeeded())
        co_return failure(created.status, QStringLiteral("CreateSession"));
    const QString session = DesktopPortal::sessionHandle(created.results);
    if (!current()) {
        portal.closeSession(session);
        co_return failure(PortalStatus::cancelled, QStringLiteral("CreateSession"));
    }
    self->adopt(session);
    // From here on a start that does not end with a stream closes the session it opened.
    const auto giveUp = [self, portal, session, current](PortalStatus status, const QString &step) {
        if (current())
            self->close();
        else
            portal.closeSession(session);
        return failure(status, step);
    };

    const QVariantMap sourceOptions{{QStringLiteral("types"), options.sourceTypes},
                                    {QStringLiteral("multiple"), false},
                                    {QStringLiteral("cursor_mode"), uint(options.cursor)}};
    const QString selectSources = QStringLiteral("SelectSources");
    const QVariantList sessionArgument{QVariant::fromValue(QDBusObjectPath(session))};
    QCoro::Task<PortalResponse> selecting =
        portal.request(interface, selectSources, sessionArgument, sourceOptions, stepTimeout);
    const PortalResponse selected = co_await std::move(selecting);
    if (!selected.succeeded() || !current())
        co_return giveUp(current() ? selected.status : PortalStatus::cancelled, selectSources);

    const QString startMethod = QStringLiteral("Start");
    const QVariantList startArguments{QVariant::fromValue(QDBusObjectPath(session)), QString()};
    QCoro::Task<PortalResponse> starting = portal.request(interface, startMethod, startArguments, {}, chooserTimeout);
    const PortalResponse chosen = co_await std::move(starting);
    if (!chosen.succeeded() || !current())
        co_return giveUp(current() ? chosen.status : PortalStatus::cancelled, startMethod);
    const auto streams = qdbus_cast<QList<PortalStream>>(chosen.results.value(QStringLiteral("streams")));
    if (streams.isEmpty()) {
        qCWarning(lcPortal, "The screen cast started without a stream.");
        co_return giveUp(PortalStatus::failed, startMethod);
    }

    const QString openRemote = QStringLiteral("OpenPipeWireRemote");
    const QVariantList remoteArguments{QVariant::fromValue(QDBusObjectPath(session)), QVariantMap()};
    QCoro::Task<QDBusMessage> opening = portal.call(interface, openRemote, remoteArguments);
    const QDBusMessage reply = co_await std::move(opening);
    if (!current())
        co_return giveUp(PortalStatus::cancelled, openRemote);
    const auto remote = reply.arguments().value(0).value<QDBusUnixFileDescriptor>();
    if (reply.type() != QDBusMessage::ReplyMessage || !remote.isValid()) {
        qCWarning(lcPortal, "The screen cast's PipeWire remote did not open: %s", qUtf8Printable(reply.errorMessage()));
        co_return giveUp(PortalResponse::fromError(reply.errorName(), reply.errorMessage()).status, openRemote);
    }
    Started started;
    started.status = PortalStatus::success;
    started.streams = streams;
    started.remote = remote;
    co_return started;
}
