#pragma once

#include "PostgresChangeFilter.h"
#include "RealtimeChange.h"
#include "TaskHandle.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class RealtimeClient;

enum class RealtimeChannelStatus {
    Subscribed,   // the server accepted the join
    TimedOut,     // no answer to the join in time; it is tried again
    ChannelError, // the server refused the join, failed the channel or the connection was lost
    Closed,       // left
};

// A channel of the realtime feed with its postgres_changes subscriptions. Made by
// RealtimeClient::channel(); add the subscriptions, then subscribe():
//
//   RealtimeChannel *channel = client.realtime()->channel("user-data-1A2B3C4D");
//   channel->onPostgresChanges({.table = "samples", .filter = "user_id=eq." + id}, handler);
//   channel->subscribe();
class RealtimeChannel : public QObject
{
    Q_OBJECT

public:
    using ChangeHandler = std::function<void(const RealtimeChange &)>;

    QString topic() const { return m_topic; }
    bool isJoined() const { return m_state == State::Joined; }

    // Adds a subscription (before subscribe()); returns its index.
    int onPostgresChanges(const PostgresChangeFilter &filter, ChangeHandler handler = {});
    void subscribe();
    void unsubscribe();

Q_SIGNALS:
    void statusChanged(RealtimeChannelStatus status, const QString &message);
    void changeReceived(int subscription, const RealtimeChange &change);

private:
    friend class RealtimeClient;
    enum class State { Closed, Joining, Joined, Errored };

    RealtimeChannel(RealtimeClient *client, QString topic);

    bool wantsJoin() const { return m_wantJoined; }
    void join();
    void handleFrame(const QJsonObject &frame);
    void connectionLost();
    // A joined channel hands the new token on; one whose join was refused (a token that ran
    // out before it was renewed) joins again with it.
    void sendAccessToken(const QString &token);
    void failed(RealtimeChannelStatus status, const QString &message);
    void scheduleRejoin();
    QJsonObject joinPayload() const;
    QCoro::Task<> joinTimeout(CancelToken cancel, QString joinRef);
    QCoro::Task<> rejoinAfterDelay(CancelToken cancel);

    QPointer<RealtimeClient> m_client;
    QString m_topic;
    QList<PostgresChangeFilter> m_filters;
    QList<ChangeHandler> m_handlers;
    QList<qint64> m_serverIds;
    State m_state = State::Closed;
    bool m_wantJoined = false;
    QString m_joinRef;
    // The access token the last join was sent with.
    QString m_joinToken;
    TaskHandle m_timeout;
    TaskHandle m_rejoin;
};
