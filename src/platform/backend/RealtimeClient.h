#pragma once

#include "BackendOptions.h"
#include "RealtimeChannel.h"
#include "TaskHandle.h"

#include <QJsonObject>
#include <QObject>
#include <QUrl>

class QWebSocket;

// The realtime feed: one WebSocket speaking Phoenix channels (protocol 1.0.0, JSON frames)
// to /realtime/v1/websocket. It connects when a channel subscribes, sends a heartbeat every
// interval and reconnects after the reconnect delay when the socket drops or a heartbeat goes
// unanswered, at most maxRetryAttempts times in a row; joined channels are joined again.
// Join payloads and tokens are never logged.
class RealtimeClient : public QObject
{
    Q_OBJECT

public:
    RealtimeClient(QUrl projectUrl, QString anonKey, const BackendOptions &options,
                   QObject *parent = nullptr);
    ~RealtimeClient() override;

    QUrl socketUrl() const;
    bool isConnected() const;

    // A channel on topic "realtime:<name>", owned by this client.
    RealtimeChannel *channel(const QString &name);
    // Leaves the channel and deletes it later.
    void removeChannel(RealtimeChannel *channel);
    QList<RealtimeChannel *> channels() const { return m_channels; }

    void connectSocket();
    // Closes the socket without reconnecting; channels keep their subscriptions and join again
    // on the next connect.
    void disconnectSocket();

    // The token sent in joins; every joined channel is told at once. Empty: the anonymous key.
    void setAccessToken(const QString &token);

Q_SIGNALS:
    void connectedChanged(bool connected);

private:
    friend class RealtimeChannel;

    QString accessToken() const;
    QString makeRef();
    void push(const QJsonObject &frame);
    const BackendOptions &options() const { return m_options; }

    void onConnected();
    void onDisconnected();
    void onTextMessage(const QString &text);
    QCoro::Task<> heartbeatLoop(CancelToken cancel);
    QCoro::Task<> reconnectAfterDelay(CancelToken cancel);
    void scheduleReconnect();

    QUrl m_projectUrl;
    QString m_anonKey;
    BackendOptions m_options;
    QString m_accessToken;
    QWebSocket *m_socket = nullptr;
    QList<RealtimeChannel *> m_channels;
    bool m_wantConnected = false;
    bool m_connected = false;
    int m_retries = 0;
    quint64 m_ref = 0;
    QString m_pendingHeartbeat;
    TaskHandle m_heartbeat;
    TaskHandle m_reconnect;
};
