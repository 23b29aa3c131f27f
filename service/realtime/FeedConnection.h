#pragma once

#include "Caller.h"
#include "FeedBinding.h"
#include "FeedSerializer.h"

#include <QJsonObject>
#include <QObject>
#include <QWebSocket>

#include <memory>
#include <vector>

class RealtimeEndpoint;

// One client of the realtime feed: a WebSocket speaking Phoenix channels in the serializer
// version its URL asked for (1.0.0: JSON object frames, 2.0.0: JSON array frames). Channels are joined with postgres_changes bindings and the access token
// of their subscriber, who may replace it later; heartbeats keep the connection alive.
class FeedConnection : public QObject
{
public:
    struct Channel
    {
        QString topic;
        QString joinRef;
        Caller caller;
        qint64 tokenExpiry = 0; // seconds since the epoch; 0: never (the anonymous key)
        std::vector<FeedBinding> bindings;
    };

    FeedConnection(std::unique_ptr<QWebSocket> socket, RealtimeEndpoint &endpoint, FeedSerializer::Version version,
                   qint64 now);
    ~FeedConnection() override;

    const std::vector<Channel> &channels() const { return m_channels; }
    qint64 lastHeartbeat() const { return m_lastHeartbeat; }
    QWebSocket *socket() const { return m_socket.get(); }
    FeedSerializer::Version version() const { return m_version; }

    // A frame already encoded in this connection's version.
    void send(const QString &frame);
    void sendFrame(const QString &topic, const QString &event, const QJsonObject &payload, const QJsonValue &ref,
                   const QJsonValue &joinRef = QJsonValue::Null);
    // Closes every channel whose token has expired by `nowSeconds`.
    void closeExpiredChannels(qint64 nowSeconds);
    void close(const QString &reason);

private:
    void onText(const QString &text);
    void join(const QString &topic, const QJsonObject &payload, const QJsonValue &ref, const QJsonValue &joinRef);
    void leave(const QString &topic, const QJsonValue &ref);
    void replaceToken(const QString &topic, const QJsonObject &payload);
    void reply(const QString &topic, const QJsonValue &ref, const QJsonValue &joinRef, bool ok, const QJsonObject &response);
    void closeChannel(size_t index, const QString &message);
    Channel *channel(const QString &topic);

    std::unique_ptr<QWebSocket> m_socket;
    RealtimeEndpoint &m_endpoint;
    FeedSerializer::Version m_version;
    std::vector<Channel> m_channels;
    qint64 m_lastHeartbeat = 0;
};
