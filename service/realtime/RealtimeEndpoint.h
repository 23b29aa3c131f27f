#pragma once

#include "Caller.h"
#include "FeedAccess.h"
#include "FeedRecipients.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class FeedConnection;
class QWebSocket;
class ServiceDatabase;
class TokenVerifier;
struct RowChange;

// The realtime change feed at /realtime/v1/websocket: every committed insert, update and
// delete of a served table goes, in commit order, to each subscriber whose binding matches
// and whose token may read the row (a deleted row: as it was). Each socket speaks the
// serializer version its URL asks for. Clients that stop sending heartbeats for a minute are
// dropped; channels whose token expires are closed so that their client joins again.
class RealtimeEndpoint : public QObject
{
public:
    static constexpr auto path = "/realtime/v1/websocket";
    static constexpr qint64 heartbeatTimeoutSeconds = 60;

    RealtimeEndpoint(ServiceDatabase &db, const TokenVerifier &verifier, std::function<QDateTime()> now,
                     QObject *parent = nullptr);
    ~RealtimeEndpoint() override;

    // A socket the server opened; refused unless it asks for this path with the project key.
    void accept(std::unique_ptr<QWebSocket> socket);
    // Sends the changes committed since the last call.
    void flush();
    // Drops silent clients and closes channels whose token expired.
    void sweep();
    int connectionCount() const { return int(m_connections.size()); }

    // Used by the connections.
    const TokenVerifier &verifier() const { return m_verifier; }
    ServiceDatabase &database() const { return m_db; }
    qint64 nowSeconds() const;
    void bindingsChanged();
    void remove(FeedConnection *connection);

private:
    void deliver(const RowChange &change);

    ServiceDatabase &m_db;
    const TokenVerifier &m_verifier;
    std::function<QDateTime()> m_now;
    FeedAccess m_access;
    std::vector<std::unique_ptr<FeedConnection>> m_connections;
    FeedRecipients m_recipients;
    bool m_recipientsStale = true;
    bool m_flushQueued = false;
    QTimer m_sweepTimer;
};
