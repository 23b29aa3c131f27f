#include "RealtimeEndpoint.h"

#include "ChangeFrames.h"
#include "FeedConnection.h"
#include "RowChange.h"
#include "ServiceDatabase.h"
#include "TokenVerifier.h"

#include <QLoggingCategory>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcRealtimeFeed, "vorla.service.realtime", QtInfoMsg)

RealtimeEndpoint::RealtimeEndpoint(ServiceDatabase &db, const TokenVerifier &verifier, std::function<QDateTime()> now,
                                   QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_verifier(verifier)
    , m_now(std::move(now))
    , m_access(db)
{
    m_db.setAfterCommit([this] { flush(); });
    // Writes committed outside an explicit transaction are sent from the event loop.
    m_db.changeCapture().setCommittedSignal([this] {
        if (m_flushQueued)
            return;
        m_flushQueued = true;
        QMetaObject::invokeMethod(this, [this] { flush(); }, Qt::QueuedConnection);
    });
    m_sweepTimer.setInterval(5000);
    connect(&m_sweepTimer, &QTimer::timeout, this, &RealtimeEndpoint::sweep);
    m_sweepTimer.start();
}

RealtimeEndpoint::~RealtimeEndpoint()
{
    m_db.setAfterCommit({});
    m_db.changeCapture().setCommittedSignal({});
    m_db.changeCapture().setEnabled(false);
    m_connections.clear();
}

qint64 RealtimeEndpoint::nowSeconds() const
{
    return m_now().toSecsSinceEpoch();
}

void RealtimeEndpoint::accept(std::unique_ptr<QWebSocket> socket)
{
    const QUrl url = socket->requestUrl();
    const QUrlQuery query(url);
    ServiceRequest keyCheck;
    keyCheck.headers.append({"apikey", query.queryItemValue(QStringLiteral("apikey")).toLatin1()});
    if (url.path() != QLatin1String(path)) {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Nothing is served at this path."));
        return;
    }
    if (!m_verifier.hasValidApiKey(keyCheck)) {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Invalid API key"));
        return;
    }
    const std::optional<FeedSerializer::Version> version = FeedSerializer::fromName(query.queryItemValue(QStringLiteral("vsn")));
    if (!version) {
        socket->close(QWebSocketProtocol::CloseCodeProtocolError,
                      QStringLiteral("Only protocol versions 1.0.0 and 2.0.0 are spoken here."));
        return;
    }
    m_connections.push_back(std::make_unique<FeedConnection>(std::move(socket), *this, *version, nowSeconds()));
}

void RealtimeEndpoint::remove(FeedConnection *connection)
{
    const auto found = std::find_if(m_connections.begin(), m_connections.end(),
                                    [connection](const auto &c) { return c.get() == connection; });
    if (found == m_connections.end())
        return;
    // Deleted later: the connection may be in the middle of a delivery or of its own signal.
    found->release()->deleteLater();
    m_connections.erase(found);
    bindingsChanged();
}

void RealtimeEndpoint::bindingsChanged()
{
    m_recipientsStale = true;
    const bool any = std::any_of(m_connections.begin(), m_connections.end(), [](const auto &connection) {
        return std::any_of(connection->channels().begin(), connection->channels().end(),
                           [](const FeedConnection::Channel &channel) { return !channel.bindings.empty(); });
    });
    m_db.changeCapture().setEnabled(any);
}

void RealtimeEndpoint::flush()
{
    m_flushQueued = false;
    const std::vector<RowChange> changes = m_db.changeCapture().takeCommitted();
    for (const RowChange &change : changes)
        deliver(change);
}

void RealtimeEndpoint::deliver(const RowChange &change)
{
    if (m_recipientsStale) {
        m_recipients.rebuild(m_connections);
        m_recipientsStale = false;
    }
    // A copy: a send may end a connection meanwhile.
    const std::vector<FeedRecipients::Recipient> recipients = m_recipients.candidates(change);
    ChangeFrames frames(change, m_db.nowMicros());
    QHash<QString, bool> readable; // by account ("" for the anonymous key)
    // One frame per channel, with the ids of all its bindings that match.
    for (size_t i = 0; i < recipients.size();) {
        const FeedRecipients::Recipient &first = recipients[i];
        QList<qint64> ids;
        for (; i < recipients.size() && recipients[i].connection == first.connection && recipients[i].channel == first.channel; ++i) {
            const FeedBinding &binding = *recipients[i].binding;
            if (!ids.contains(binding.id) && binding.matches(change))
                ids.append(binding.id);
        }
        if (ids.isEmpty() || first.channel >= first.connection->channels().size())
            continue;
        const FeedConnection::Channel &channel = first.connection->channels()[first.channel];
        const QString account = channel.caller.isSignedIn() ? channel.caller.userId : QString();
        auto verdict = readable.find(account);
        if (verdict == readable.end())
            verdict = readable.insert(account, m_access.mayRead(channel.caller, change));
        if (*verdict)
            first.connection->send(frames.frame(first.connection->version(), channel.topic, ids));
    }
}

void RealtimeEndpoint::sweep()
{
    const qint64 now = nowSeconds();
    std::vector<FeedConnection *> silent;
    for (const auto &connection : m_connections) {
        if (now - connection->lastHeartbeat() > heartbeatTimeoutSeconds)
            silent.push_back(connection.get());
        else
            connection->closeExpiredChannels(now);
    }
    for (FeedConnection *connection : silent) {
        qCInfo(lcRealtimeFeed, "dropping a realtime client that sent no heartbeat for %lld s", heartbeatTimeoutSeconds);
        connection->close(QStringLiteral("No heartbeat"));
        remove(connection);
    }
}
