#include "RealtimeChannel.h"

#include "RealtimeClient.h"

#include <QJsonArray>

namespace {

QJsonObject frame(const QString &topic, const QString &event, const QJsonObject &payload,
                  const QString &ref, const QString &joinRef)
{
    return {{QStringLiteral("topic"), topic},
            {QStringLiteral("event"), event},
            {QStringLiteral("payload"), payload},
            {QStringLiteral("ref"), ref},
            {QStringLiteral("join_ref"), joinRef}};
}

bool sameSubscription(const QJsonObject &server, const PostgresChangeFilter &filter)
{
    return server.value(QLatin1String("event")).toString() == filter.event
        && server.value(QLatin1String("schema")).toString() == filter.schema
        && server.value(QLatin1String("table")).toString() == filter.table
        && server.value(QLatin1String("filter")).toString() == filter.filter;
}

} // namespace

RealtimeChannel::RealtimeChannel(RealtimeClient *client, QString topic)
    : QObject(client)
    , m_client(client)
    , m_topic(std::move(topic))
{
}

int RealtimeChannel::onPostgresChanges(const PostgresChangeFilter &filter, ChangeHandler handler)
{
    m_filters.append(filter);
    m_handlers.append(std::move(handler));
    m_serverIds.append(-1);
    return int(m_filters.size() - 1);
}

void RealtimeChannel::subscribe()
{
    m_wantJoined = true;
    if (m_state == State::Joining || m_state == State::Joined)
        return;
    m_rejoin.cancel();
    join();
}

void RealtimeChannel::unsubscribe()
{
    m_wantJoined = false;
    m_timeout.cancel();
    m_rejoin.cancel();
    const bool wasOpen = m_state == State::Joining || m_state == State::Joined;
    if (wasOpen && m_client && m_client->isConnected())
        m_client->push(frame(m_topic, QStringLiteral("phx_leave"), {}, m_client->makeRef(), m_joinRef));
    m_state = State::Closed;
    if (wasOpen)
        Q_EMIT statusChanged(RealtimeChannelStatus::Closed, {});
}

QJsonObject RealtimeChannel::joinPayload() const
{
    QJsonArray changes;
    for (const PostgresChangeFilter &filter : m_filters)
        changes.append(filter.toJson());
    const QJsonObject config{
        {QStringLiteral("broadcast"), QJsonObject{{QStringLiteral("ack"), false}, {QStringLiteral("self"), false}}},
        {QStringLiteral("presence"), QJsonObject{{QStringLiteral("key"), QString()}}},
        {QStringLiteral("postgres_changes"), changes},
        {QStringLiteral("private"), false}};
    return {{QStringLiteral("config"), config}, {QStringLiteral("access_token"), m_client->accessToken()}};
}

void RealtimeChannel::join()
{
    if (!m_client)
        return;
    if (!m_client->isConnected()) {
        if (m_client->options().connectOnSubscribe)
            m_client->connectSocket();
        return; // joined once the socket is open
    }
    m_state = State::Joining;
    m_joinRef = m_client->makeRef();
    m_joinToken = m_client->accessToken();
    m_client->push(frame(m_topic, QStringLiteral("phx_join"), joinPayload(), m_joinRef, m_joinRef));
    m_timeout.cancel();
    m_timeout = TaskHandle::start([this, ref = m_joinRef](CancelToken cancel) { return joinTimeout(cancel, ref); });
}

void RealtimeChannel::handleFrame(const QJsonObject &message)
{
    const QString event = message.value(QLatin1String("event")).toString();
    const QJsonObject payload = message.value(QLatin1String("payload")).toObject();
    if (event == QLatin1String("phx_reply")) {
        if (m_state != State::Joining || message.value(QLatin1String("ref")).toString() != m_joinRef)
            return;
        m_timeout.cancel();
        const QJsonObject response = payload.value(QLatin1String("response")).toObject();
        if (payload.value(QLatin1String("status")).toString() != QLatin1String("ok")) {
            m_state = State::Errored;
            const QString reason = response.value(QLatin1String("reason")).toString();
            Q_EMIT statusChanged(RealtimeChannelStatus::ChannelError,
                                 reason.isEmpty() ? QStringLiteral("The subscription was refused.") : reason.left(300));
            // The token was renewed while the join was on its way: the refusal may be the old
            // token's.
            if (m_wantJoined && m_client && m_client->accessToken() != m_joinToken)
                join();
            return;
        }
        const QJsonArray server = response.value(QLatin1String("postgres_changes")).toArray();
        for (int i = 0; i < m_filters.size(); ++i) {
            m_serverIds[i] = -1;
            for (const QJsonValue &entry : server) {
                if (sameSubscription(entry.toObject(), m_filters[i])) {
                    m_serverIds[i] = entry.toObject().value(QLatin1String("id")).toInteger(-1);
                    break;
                }
            }
            if (m_serverIds[i] < 0 && i < server.size()) // the server may rewrite the filter text
                m_serverIds[i] = server[i].toObject().value(QLatin1String("id")).toInteger(-1);
        }
        m_state = State::Joined;
        Q_EMIT statusChanged(RealtimeChannelStatus::Subscribed, {});
    } else if (event == QLatin1String("postgres_changes")) {
        if (m_state != State::Joined)
            return;
        const QJsonArray ids = payload.value(QLatin1String("ids")).toArray();
        const RealtimeChange change = RealtimeChange::fromJson(payload.value(QLatin1String("data")).toObject());
        for (int i = 0; i < m_filters.size(); ++i) {
            if (m_serverIds[i] < 0 || !ids.contains(QJsonValue(double(m_serverIds[i]))))
                continue;
            if (m_handlers[i])
                m_handlers[i](change);
            Q_EMIT changeReceived(i, change);
        }
    } else if (event == QLatin1String("phx_error") || event == QLatin1String("phx_close")) {
        if (m_state == State::Closed || message.value(QLatin1String("join_ref")).toString() != m_joinRef)
            return;
        failed(RealtimeChannelStatus::ChannelError, QStringLiteral("The channel was closed by the server."));
        scheduleRejoin();
    }
}

void RealtimeChannel::connectionLost()
{
    m_timeout.cancel();
    m_rejoin.cancel();
    if (m_state == State::Closed && !m_wantJoined)
        return;
    m_state = State::Errored;
    if (m_wantJoined)
        Q_EMIT statusChanged(RealtimeChannelStatus::ChannelError, QStringLiteral("The connection was lost."));
}

void RealtimeChannel::sendAccessToken(const QString &token)
{
    if (!m_client)
        return;
    if (m_state == State::Errored && m_wantJoined && m_client->isConnected()) {
        m_rejoin.cancel();
        join();
        return;
    }
    if (m_state != State::Joined)
        return;
    m_client->push(frame(m_topic, QStringLiteral("access_token"),
                         {{QStringLiteral("access_token"), token}}, m_client->makeRef(), m_joinRef));
}

void RealtimeChannel::failed(RealtimeChannelStatus status, const QString &message)
{
    m_timeout.cancel();
    m_state = State::Errored;
    Q_EMIT statusChanged(status, message);
}

void RealtimeChannel::scheduleRejoin()
{
    if (!m_wantJoined)
        return;
    m_rejoin.cancel();
    m_rejoin = TaskHandle::start([this](CancelToken cancel) { return rejoinAfterDelay(cancel); });
}

QCoro::Task<> RealtimeChannel::joinTimeout(CancelToken cancel, QString joinRef)
{
    QPointer<RealtimeChannel> self(this);
    const bool slept = co_await m_client->options().clock->sleep(m_client->options().realtimeTimeout, cancel);
    if (!slept || !self || m_state != State::Joining || m_joinRef != joinRef)
        co_return;
    failed(RealtimeChannelStatus::TimedOut, QStringLiteral("The subscription timed out."));
    scheduleRejoin();
}

QCoro::Task<> RealtimeChannel::rejoinAfterDelay(CancelToken cancel)
{
    QPointer<RealtimeChannel> self(this);
    const bool slept = co_await m_client->options().clock->sleep(m_client->options().reconnectDelay, cancel);
    if (!slept || !self || !m_wantJoined || m_state == State::Joining || m_state == State::Joined)
        co_return;
    join();
}
