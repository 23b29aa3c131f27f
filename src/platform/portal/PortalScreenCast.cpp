#include "PortalScreenCast.h"

#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QLoggingCategory>
#include <QPointer>
#include <QScopeGuard>

Q_DECLARE_LOGGING_CATEGORY(lcPortal)

const QString PortalScreenCast::interface = QStringLiteral("org.freedesktop.portal.ScreenCast");

bool PortalScreenCast::Started::wasRefused() const
{
    PortalResponse response;
    response.status = status;
    response.errorName = errorName;
    return response.isRefusal();
}

namespace {

PortalScreenCast::Started screenCastFailure(const PortalResponse &response, const QString &step)
{
    PortalScreenCast::Started started;
    started.status = response.status == PortalStatus::success ? PortalStatus::failed : response.status;
    started.failedStep = step;
    started.errorName = response.errorName;
    return started;
}

PortalScreenCast::Started screenCastFailure(PortalStatus status, const QString &step)
{
    PortalResponse response;
    response.status = status;
    return screenCastFailure(response, step);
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

QCoro::Task<std::optional<uint>> PortalScreenCast::availableSourceTypes(DesktopPortal portal)
{
    const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
    const QString get = QStringLiteral("Get");
    const QVariantList arguments{interface, QStringLiteral("AvailableSourceTypes")};
    QCoro::Task<QDBusMessage> reading = portal.call(properties, get, arguments);
    const QDBusMessage reply = co_await std::move(reading);
    const QVariant value = reply.arguments().value(0).value<QDBusVariant>().variant();
    bool isNumber = false;
    const uint types = value.toUInt(&isNumber);
    if (reply.type() != QDBusMessage::ReplyMessage || !isNumber) {
        qCInfo(lcPortal, "The portal does not tell which sources it can cast: %s", qUtf8Printable(reply.errorMessage()));
        co_return std::nullopt;
    }
    qCInfo(lcPortal, "The portal can cast these sources: %u (1 monitors, 2 windows, 4 virtual screens).", types);
    co_return types;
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
    // A start under way ends with the answer of the step it waits for: a desktop that cannot
    // start the cast may close its session before it answers (xdg-desktop-portal-wlr does).
    if (m_startingAttempt != m_attempt)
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
        co_return screenCastFailure(created, QStringLiteral("CreateSession"));
    const QString session = DesktopPortal::sessionHandle(created.results);
    if (!current()) {
        portal.closeSession(session);
        co_return screenCastFailure(PortalStatus::cancelled, QStringLiteral("CreateSession"));
    }
    self->adopt(session);
    self->m_startingAttempt = attempt;
    const auto startEnds = qScopeGuard([self, attempt] {
        if (self && self->m_startingAttempt == attempt)
            self->m_startingAttempt = 0;
    });
    // From here on a start that does not end with a stream closes the session it opened.
    const auto giveUp = [self, portal, session, current](const PortalResponse &response, const QString &step) {
        const bool wasCurrent = current();
        if (wasCurrent)
            self->close();
        else
            portal.closeSession(session);
        return wasCurrent ? screenCastFailure(response, step) : screenCastFailure(PortalStatus::cancelled, step);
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
        co_return giveUp(selected, selectSources);

    const QString startMethod = QStringLiteral("Start");
    const QVariantList startArguments{QVariant::fromValue(QDBusObjectPath(session)), QString()};
    QCoro::Task<PortalResponse> starting = portal.request(interface, startMethod, startArguments, {}, chooserTimeout);
    const PortalResponse chosen = co_await std::move(starting);
    if (!chosen.succeeded() || !current())
        co_return giveUp(chosen, startMethod);
    const auto streams = qdbus_cast<QList<PortalStream>>(chosen.results.value(QStringLiteral("streams")));
    if (streams.isEmpty()) {
        qCWarning(lcPortal, "The screen cast started without a stream.");
        co_return giveUp(PortalResponse::fromCode(2, {}), startMethod);
    }

    const QString openRemote = QStringLiteral("OpenPipeWireRemote");
    const QVariantList remoteArguments{QVariant::fromValue(QDBusObjectPath(session)), QVariantMap()};
    QCoro::Task<QDBusMessage> opening = portal.call(interface, openRemote, remoteArguments);
    const QDBusMessage reply = co_await std::move(opening);
    if (!current())
        co_return giveUp(PortalResponse(), openRemote);
    const auto remote = reply.arguments().value(0).value<QDBusUnixFileDescriptor>();
    if (reply.type() != QDBusMessage::ReplyMessage || !remote.isValid()) {
        qCWarning(lcPortal, "The screen cast's PipeWire remote did not open: %s", qUtf8Printable(reply.errorMessage()));
        co_return giveUp(PortalResponse::fromError(reply.errorName(), reply.errorMessage()), openRemote);
    }
    Started started;
    started.status = PortalStatus::success;
    started.streams = streams;
    started.remote = remote;
    co_return started;
}
