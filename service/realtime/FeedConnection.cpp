#include "FeedConnection.h"

#include "JwtCodec.h"
#include "RealtimeEndpoint.h"
#include "ServiceDatabase.h"
#include "TokenVerifier.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QString problemText(TokenVerifier::Problem problem)
{
    switch (problem) {
    case TokenVerifier::Problem::Expired: return QStringLiteral("Token has expired");
    case TokenVerifier::Problem::SessionEnded: return QStringLiteral("The session of this token has ended");
    case TokenVerifier::Problem::Missing:
    case TokenVerifier::Problem::Invalid: break;
    }
    return QStringLiteral("Invalid JWT Token");
}

} // namespace

FeedConnection::FeedConnection(std::unique_ptr<QWebSocket> socket, RealtimeEndpoint &endpoint,
                               FeedSerializer::Version version, qint64 now)
    : m_socket(std::move(socket))
    , m_endpoint(endpoint)
    , m_version(version)
    , m_lastHeartbeat(now)
{
    connect(m_socket.get(), &QWebSocket::textMessageReceived, this, &FeedConnection::onText);
    connect(m_socket.get(), &QWebSocket::disconnected, this, [this] { m_endpoint.remove(this); });
}

FeedConnection::~FeedConnection()
{
    m_socket->disconnect(this);
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->abort();
}

void FeedConnection::send(const QString &frame)
{
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    m_socket->sendTextMessage(frame);
    // Written at once rather than on the next turn of the event loop: a change going to many
    // sockets then costs no write notifier per socket.
    m_socket->flush();
}

void FeedConnection::sendFrame(const QString &topic, const QString &event, const QJsonObject &payload, const QJsonValue &ref,
                               const QJsonValue &joinRef)
{
    const QByteArray payloadText = QJsonDocument(payload).toJson(QJsonDocument::Compact);
    send(QString::fromUtf8(FeedSerializer::encode(m_version, topic, event, payloadText, ref, joinRef)));
}

void FeedConnection::reply(const QString &topic, const QJsonValue &ref, const QJsonValue &joinRef, bool ok,
                           const QJsonObject &response)
{
    sendFrame(topic, QStringLiteral("phx_reply"),
              {{QStringLiteral("status"), ok ? QStringLiteral("ok") : QStringLiteral("error")},
               {QStringLiteral("response"), response}},
              ref, joinRef);
}

FeedConnection::Channel *FeedConnection::channel(const QString &topic)
{
    for (Channel &channel : m_channels) {
        if (channel.topic == topic)
            return &channel;
    }
    return nullptr;
}

void FeedConnection::onText(const QString &text)
{
    const FeedSerializer::Message frame = FeedSerializer::decode(m_version, text.toUtf8());
    const QString &topic = frame.topic;
    const QString &event = frame.event;
    const QJsonObject &payload = frame.payload;
    const QJsonValue &ref = frame.ref;
    const QJsonValue &joinRef = frame.joinRef;
    if (topic == QLatin1String("phoenix") && event == QLatin1String("heartbeat")) {
        m_lastHeartbeat = m_endpoint.nowSeconds();
        reply(topic, ref, QJsonValue::Null, true, {});
    } else if (event == QLatin1String("phx_join")) {
        join(topic, payload, ref, joinRef.isUndefined() ? ref : joinRef);
    } else if (event == QLatin1String("phx_leave")) {
        leave(topic, ref);
    } else if (event == QLatin1String("access_token")) {
        replaceToken(topic, payload);
    }
}

void FeedConnection::join(const QString &topic, const QJsonObject &payload, const QJsonValue &ref, const QJsonValue &joinRef)
{
    if (!topic.startsWith(QLatin1String("realtime:")) || topic.size() > 300) {
        reply(topic, ref, joinRef, false, {{QStringLiteral("reason"), QStringLiteral("unmatched topic")}});
        return;
    }
    const QString token = payload.value(QLatin1String("access_token")).toString();
    const std::expected<Caller, TokenVerifier::Problem> caller = m_endpoint.verifier().callerFromToken(token);
    if (!caller) {
        reply(topic, ref, joinRef, false, {{QStringLiteral("reason"), problemText(caller.error())}});
        return;
    }
    Channel joined;
    joined.topic = topic;
    joined.joinRef = joinRef.toString();
    joined.caller = *caller;
    joined.tokenExpiry = caller->expiresAt;
    QJsonArray accepted;
    const QJsonArray bindings = payload.value(QLatin1String("config")).toObject().value(QLatin1String("postgres_changes")).toArray();
    for (const QJsonValue &entry : bindings) {
        const std::expected<FeedBinding, QString> binding
            = FeedBinding::parse(entry.toObject(), m_endpoint.database().catalog());
        if (!binding) {
            reply(topic, ref, joinRef, false,
                  {{QStringLiteral("reason"),
                    QStringLiteral("Unable to subscribe to changes with given parameters: %1").arg(binding.error())}});
            return;
        }
        accepted.append(binding->toJson());
        joined.bindings.push_back(*binding);
    }
    // Joining a topic again replaces the earlier join.
    for (size_t i = 0; i < m_channels.size(); ++i) {
        if (m_channels[i].topic == topic) {
            sendFrame(topic, QStringLiteral("phx_close"), {}, m_channels[i].joinRef, m_channels[i].joinRef);
            m_channels.erase(m_channels.begin() + qsizetype(i));
            break;
        }
    }
    m_channels.push_back(std::move(joined));
    m_endpoint.bindingsChanged();
    reply(topic, ref, joinRef, true, {{QStringLiteral("postgres_changes"), accepted}});
}

void FeedConnection::leave(const QString &topic, const QJsonValue &ref)
{
    for (size_t i = 0; i < m_channels.size(); ++i) {
        if (m_channels[i].topic == topic) {
            const QString joinRef = m_channels[i].joinRef;
            m_channels.erase(m_channels.begin() + qsizetype(i));
            m_endpoint.bindingsChanged();
            reply(topic, ref, joinRef, true, {});
            return;
        }
    }
    reply(topic, ref, QJsonValue::Null, true, {});
}

void FeedConnection::replaceToken(const QString &topic, const QJsonObject &payload)
{
    Channel *joined = channel(topic);
    if (!joined)
        return;
    const std::expected<Caller, TokenVerifier::Problem> caller
        = m_endpoint.verifier().callerFromToken(payload.value(QLatin1String("access_token")).toString());
    // A token of another account does not move a channel over to it.
    if (!caller || caller->userId != joined->caller.userId) {
        closeChannel(size_t(joined - m_channels.data()),
                     caller ? QStringLiteral("The token belongs to another account") : problemText(caller.error()));
        return;
    }
    joined->caller = *caller;
    joined->tokenExpiry = caller->expiresAt;
}

void FeedConnection::closeChannel(size_t index, const QString &message)
{
    const Channel closed = m_channels[index];
    m_channels.erase(m_channels.begin() + qsizetype(index));
    m_endpoint.bindingsChanged();
    sendFrame(closed.topic, QStringLiteral("system"),
              {{QStringLiteral("status"), QStringLiteral("error")},
               {QStringLiteral("extension"), QStringLiteral("system")},
               {QStringLiteral("message"), message}},
              QJsonValue::Null, closed.joinRef);
    sendFrame(closed.topic, QStringLiteral("phx_close"), {}, closed.joinRef, closed.joinRef);
}

void FeedConnection::closeExpiredChannels(qint64 nowSeconds)
{
    for (size_t i = m_channels.size(); i-- > 0;) {
        if (m_channels[i].tokenExpiry > 0 && m_channels[i].tokenExpiry <= nowSeconds)
            closeChannel(i, QStringLiteral("Token has expired"));
    }
}

void FeedConnection::close(const QString &reason)
{
    m_socket->disconnect(this);
    m_socket->close(QWebSocketProtocol::CloseCodeGoingAway, reason);
}
