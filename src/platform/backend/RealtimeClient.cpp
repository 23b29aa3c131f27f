#include "RealtimeClient.h"

#include "PostgrestEncoding.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkRequest>
#include <QWebSocket>

Q_LOGGING_CATEGORY(lcRealtime, "realtime")

RealtimeClient::RealtimeClient(QUrl projectUrl, QString anonKey, const BackendOptions &options,
                               QObject *parent)
    : QObject(parent)
    , m_projectUrl(std::move(projectUrl))
    , m_anonKey(std::move(anonKey))
    , m_options(options)
    , m_socket(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this))
{
    connect(m_socket, &QWebSocket::connected, this, &RealtimeClient::onConnected);
    connect(m_socket, &QWebSocket::disconnected, this, &RealtimeClient::onDisconnected);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &RealtimeClient::onTextMessage);
}

RealtimeClient::~RealtimeClient()
{
    m_wantConnected = false;
    m_heartbeat.cancel();
    m_reconnect.cancel();
    m_socket->disconnect(this);
}

QUrl RealtimeClient::socketUrl() const
{
    QUrl url = m_projectUrl;
    url.setScheme(url.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setPath(QStringLiteral("/realtime/v1/websocket"));
    url.setQuery(QStringLiteral("apikey=") + PostgrestEncoding::encodeComponent(m_anonKey)
                     + QStringLiteral("&vsn=1.0.0"),
                 QUrl::StrictMode);
    return url;
}

bool RealtimeClient::isConnected() const
{
    return m_connected;
}

RealtimeChannel *RealtimeClient::channel(const QString &name)
{
    auto *channel = new RealtimeChannel(this, QStringLiteral("realtime:") + name);
    m_channels.append(channel);
    return channel;
}

void RealtimeClient::removeChannel(RealtimeChannel *channel)
{
    if (!channel || !m_channels.contains(channel))
        return;
    channel->unsubscribe();
    m_channels.removeAll(channel);
    channel->deleteLater();
    if (m_channels.isEmpty())
        disconnectSocket();
}

void RealtimeClient::connectSocket()
{
    m_wantConnected = true;
    if (m_socket->state() != QAbstractSocket::UnconnectedState || !m_reconnect.isFinished())
        return;
    qCDebug(lcRealtime) << "Connecting.";
    m_socket->open(QNetworkRequest(socketUrl()));
}

void RealtimeClient::disconnectSocket()
{
    m_wantConnected = false;
    m_reconnect.cancel();
    m_heartbeat.cancel();
    m_retries = 0;
    // A socket still opening closes once it is open (onConnected): closing it in the middle of
    // the opening handshake leaves Qt reading and writing a connection that is gone.
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->close();
}

void RealtimeClient::setAccessToken(const QString &token)
{
    m_accessToken = token;
    const QString current = accessToken();
    for (RealtimeChannel *channel : std::as_const(m_channels))
        channel->sendAccessToken(current);
}

QString RealtimeClient::accessToken() const
{
    return m_accessToken.isEmpty() ? m_anonKey : m_accessToken;
}

QString RealtimeClient::makeRef()
{
    return QString::number(++m_ref);
}

void RealtimeClient::push(const QJsonObject &frame)
{
    if (!m_connected)
        return;
    m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

void RealtimeClient::onConnected()
{
    if (!m_wantConnected) {
        qCDebug(lcRealtime) << "Connected after the socket was given up; closing.";
        m_socket->close();
        return;
    }
    qCDebug(lcRealtime) << "Connected.";
    m_connected = true;
    m_retries = 0;
    m_pendingHeartbeat.clear();
    Q_EMIT connectedChanged(true);
    const auto channels = m_channels;
    for (RealtimeChannel *channel : channels) {
        if (channel->wantsJoin())
            channel->join();
    }
    m_heartbeat.cancel();
    m_heartbeat = TaskHandle::start([this](CancelToken cancel) { return heartbeatLoop(cancel); });
}

void RealtimeClient::onDisconnected()
{
    const bool wasConnected = std::exchange(m_connected, false);
    m_heartbeat.cancel();
    m_pendingHeartbeat.clear();
    const auto channels = m_channels;
    for (RealtimeChannel *channel : channels)
        channel->connectionLost();
    if (wasConnected) {
        qCDebug(lcRealtime) << "Disconnected.";
        Q_EMIT connectedChanged(false);
    }
    if (m_wantConnected)
        scheduleReconnect();
}

void RealtimeClient::scheduleReconnect()
{
    if (!m_reconnect.isFinished())
        return;
    if (m_retries >= m_options.maxRetryAttempts) {
        qCWarning(lcRealtime) << "Giving up after" << m_retries << "reconnect attempts.";
        m_wantConnected = false;
        return;
    }
    m_reconnect = TaskHandle::start([this](CancelToken cancel) { return reconnectAfterDelay(cancel); });
}

QCoro::Task<> RealtimeClient::reconnectAfterDelay(CancelToken cancel)
{
    QPointer<RealtimeClient> self(this);
    const bool slept = co_await m_options.clock->sleep(m_options.reconnectDelay, cancel);
    if (!slept || !self || !m_wantConnected)
        co_return;
    ++m_retries;
    qCDebug(lcRealtime) << "Reconnecting, attempt" << m_retries;
    m_socket->open(QNetworkRequest(socketUrl()));
}

QCoro::Task<> RealtimeClient::heartbeatLoop(CancelToken cancel)
{
    QPointer<RealtimeClient> self(this);
    Clock *clock = m_options.clock;
    const auto interval = m_options.heartbeatInterval;
    while (true) {
        const bool slept = co_await clock->sleep(interval, cancel);
        if (!slept || !self || cancel.isCancelled())
            co_return;
        if (!m_pendingHeartbeat.isEmpty()) {
            qCInfo(lcRealtime) << "Heartbeat unanswered; reconnecting.";
            m_socket->abort();
            co_return;
        }
        m_pendingHeartbeat = makeRef();
        push({{QStringLiteral("topic"), QStringLiteral("phoenix")},
              {QStringLiteral("event"), QStringLiteral("heartbeat")},
              {QStringLiteral("payload"), QJsonObject()},
              {QStringLiteral("ref"), m_pendingHeartbeat}});
    }
}

void RealtimeClient::onTextMessage(const QString &text)
{
    const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString topic = frame.value(QLatin1String("topic")).toString();
    if (topic == QLatin1String("phoenix")) {
        if (frame.value(QLatin1String("event")).toString() == QLatin1String("phx_reply")
            && frame.value(QLatin1String("ref")).toString() == m_pendingHeartbeat)
            m_pendingHeartbeat.clear();
        return;
    }
    const auto channels = m_channels;
    for (RealtimeChannel *channel : channels) {
        if (channel->topic() == topic)
            channel->handleFrame(frame);
    }
}
