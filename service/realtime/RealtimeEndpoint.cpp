#include "RealtimeEndpoint.h"

#include "FeedConnection.h"
#include "JsonWriter.h"
#include "RowChange.h"
#include "ServiceDatabase.h"
#include "TableSchema.h"
#include "Timestamp.h"
#include "TokenVerifier.h"
#include "ValueCodec.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcRealtimeFeed, "vorla.service.realtime", QtInfoMsg)

namespace {

void writeRow(JsonWriter &out, const TableSchema &table, const QVariantList &values)
{
    out.beginObject();
    for (size_t i = 0; i < table.columns.size() && i < size_t(values.size()); ++i) {
        out.key(table.columns[i].name);
        ValueCodec::write(out, table.columns[i].type, values[int(i)]);
    }
    out.endObject();
}

// The "data" of a postgres_changes payload, the same for every recipient.
QByteArray changeData(const RowChange &change, qint64 committedAt)
{
    JsonWriter out;
    out.beginObject();
    out.key(u"type");
    out.string(RowChange::typeName(change.type));
    out.key(u"schema");
    out.string(u"public");
    out.key(u"table");
    out.string(change.table->name);
    out.key(u"commit_timestamp");
    out.string(Timestamp::formatZulu(committedAt));
    out.key(u"record");
    writeRow(out, *change.table, change.newValues);
    out.key(u"old_record");
    writeRow(out, *change.table, change.oldValues);
    out.key(u"errors");
    out.null();
    out.endObject();
    return out.take();
}

QByteArray changeFrame(const QString &topic, const QList<qint64> &ids, const QByteArray &data)
{
    JsonWriter out;
    out.beginObject();
    out.key(u"topic");
    out.string(topic);
    out.key(u"event");
    out.string(u"postgres_changes");
    out.key(u"payload");
    out.beginObject();
    out.key(u"ids");
    out.beginArray();
    for (const qint64 id : ids)
        out.integer(id);
    out.endArray();
    out.key(u"data");
    out.raw(data);
    out.endObject();
    out.key(u"ref");
    out.null();
    out.endObject();
    return out.take();
}

} // namespace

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
    const QString version = query.queryItemValue(QStringLiteral("vsn"));
    if (!version.isEmpty() && version != QLatin1String("1.0.0")) {
        socket->close(QWebSocketProtocol::CloseCodeProtocolError, QStringLiteral("Only protocol version 1.0.0 is spoken here."));
        return;
    }
    m_connections.push_back(std::make_unique<FeedConnection>(std::move(socket), *this, nowSeconds()));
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
    m_indexStale = true;
    bool any = false;
    for (const auto &connection : m_connections) {
        for (const FeedConnection::Channel &channel : connection->channels())
            any = any || !channel.bindings.empty();
    }
    m_db.changeCapture().setEnabled(any);
}

void RealtimeEndpoint::rebuildIndex()
{
    m_recipients.clear();
    for (const auto &connection : m_connections) {
        const auto &channels = connection->channels();
        for (size_t c = 0; c < channels.size(); ++c) {
            for (const FeedBinding &binding : channels[c].bindings)
                m_recipients[binding.tableSchema].push_back({connection.get(), c, &binding});
        }
    }
    m_indexStale = false;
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
    if (m_indexStale)
        rebuildIndex();
    const auto found = m_recipients.constFind(change.table);
    if (found == m_recipients.constEnd())
        return;
    const std::vector<Recipient> recipients = *found; // a send may end a connection meanwhile
    QByteArray data;
    // One frame per channel, with the ids of all its bindings that match.
    for (size_t i = 0; i < recipients.size(); ++i) {
        const Recipient &first = recipients[i];
        if (i > 0 && recipients[i - 1].connection == first.connection && recipients[i - 1].channel == first.channel)
            continue;
        QList<qint64> ids;
        for (size_t j = i; j < recipients.size() && recipients[j].connection == first.connection
                           && recipients[j].channel == first.channel;
             ++j) {
            if (recipients[j].binding->matches(change))
                ids.append(recipients[j].binding->id);
        }
        if (ids.isEmpty() || first.channel >= first.connection->channels().size())
            continue;
        const FeedConnection::Channel &channel = first.connection->channels()[first.channel];
        if (!m_access.mayRead(channel.caller, change))
            continue;
        if (data.isEmpty())
            data = changeData(change, m_db.nowMicros());
        first.connection->send(changeFrame(channel.topic, ids, data));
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
