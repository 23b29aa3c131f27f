#include "FakeBackend.h"

#include "WireFaults.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>

namespace {

QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put: return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete: return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post: return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head: return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options: return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch: return QStringLiteral("PATCH");
    default: return QStringLiteral("UNKNOWN");
    }
}

QString routeKey(const QString &method, const QString &path)
{
    return method.toUpper() + QLatin1Char(' ') + path;
}

template<typename Predicate>
bool spinUntil(Predicate done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(1);
    }
    return true;
}

} // namespace

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QJsonValue RecordedRequest::json() const
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    if (doc.isObject())
        return doc.object();
    if (doc.isArray())
        return doc.array();
    return QJsonValue(QJsonValue::Undefined);
}

ScriptedResponse ScriptedResponse::json(const QJsonValue &value, int status)
{
    ScriptedResponse r;
    r.status = status;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    if (value.isObject())
        r.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        r.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else // scalars: wrap and strip the brackets
        r.body = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    return r;
}

ScriptedResponse ScriptedResponse::empty(int status)
{
    ScriptedResponse r;
    r.status = status;
    return r;
}

ScriptedResponse ScriptedResponse::error(int status, const QString &code, const QString &message)
{
    return json(QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}},
                status);
}

ScriptedResponse ScriptedResponse::dropped()
{
    ScriptedResponse r;
    r.delivery = Delivery::Dropped;
    return r;
}

ScriptedResponse ScriptedResponse::held()
{
    ScriptedResponse r;
    r.delivery = Delivery::Held;
    return r;
}

FakeBackend::FakeBackend(QObject *parent)
    : QAbstractHttpServer(parent)
{
    m_port = listen(QHostAddress::LocalHost, 0);
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &FakeBackend::acceptWebSockets);
}

FakeBackend::~FakeBackend()
{
    for (auto &socket : m_sockets)
        socket->disconnect(this);
}

QUrl FakeBackend::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

void FakeBackend::on(const QString &method, const QString &path, const ScriptedResponse &response)
{
    m_standing.insert(routeKey(method, path), response);
}

void FakeBackend::enqueue(const QString &method, const QString &path, const ScriptedResponse &response)
{
    m_queued[routeKey(method, path)].push_back(response);
}

void FakeBackend::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

QList<RecordedRequest> FakeBackend::requestsTo(const QString &method, const QString &path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest &r : m_requests) {
        if (r.method == method.toUpper() && r.path == path)
            matching.append(r);
    }
    return matching;
}

QList<RecordedRequest> FakeBackend::takeRequests()
{
    return std::exchange(m_requests, {});
}

bool FakeBackend::waitForRequests(int count, int timeoutMs)
{
    return spinUntil([&] { return m_requests.size() >= count; }, timeoutMs);
}

void FakeBackend::answerHeld(const ScriptedResponse &response)
{
    if (m_held.empty())
        return;
    HeldRequest held = std::move(m_held.front());
    m_held.pop_front();
    ScriptedResponse answer = response;
    if (answer.delivery == ScriptedResponse::Delivery::Held)
        answer.delivery = ScriptedResponse::Delivery::Whole;
    deliver(held, answer);
}

std::optional<ScriptedResponse> FakeBackend::answerFor(const RecordedRequest &request)
{
    const QString key = routeKey(request.method, request.path);
    auto queued = m_queued.find(key);
    if (queued != m_queued.end() && !queued->empty()) {
        ScriptedResponse r = queued->front();
        queued->pop_front();
        return r;
    }
    if (auto standing = m_standing.constFind(key); standing != m_standing.cend())
        return *standing;
    if (m_handler)
        return m_handler(request);
    return ScriptedResponse::error(404, QStringLiteral("PGRST000"),
                                   QStringLiteral("no scripted answer for ") + key);
}

bool FakeBackend::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return true; // accepted: the base class hands the socket over as a WebSocket
    if (request.url().path() == roundTripPath) {
        QHttpServerResponder responder = makeResponder(request, socket);
        write(responder, ScriptedResponse::empty(204), false);
        return true;
    }
    RecordedRequest recorded;
    recorded.method = methodName(request.method());
    recorded.path = request.url().path(QUrl::FullyDecoded);
    recorded.rawQuery = request.url().query(QUrl::FullyEncoded);
    recorded.query = QUrlQuery(recorded.rawQuery);
    recorded.headers = request.headers();
    recorded.body = request.body();
    m_requests.append(recorded);
    Q_EMIT requestReceived(recorded);

    HeldRequest pending{makeResponder(request, socket), socket, recorded.method == QLatin1String("HEAD")};
    const std::optional<ScriptedResponse> response = answerFor(recorded);
    if (!response || response->delivery == ScriptedResponse::Delivery::Held)
        m_held.push_back(std::move(pending));
    else
        deliver(pending, *response);
    return true;
}

void FakeBackend::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    write(responder, ScriptedResponse::empty(404), false);
}

void FakeBackend::write(QHttpServerResponder &responder, const ScriptedResponse &response,
                        bool headOnly)
{
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(response.status));
    for (const auto &[name, value] : response.headers)
        responder.writeHeader(name, value);
    responder.writeHeader("Content-Length", QByteArray::number(response.body.size()));
    if (headOnly || response.body.isEmpty())
        responder.writeBody(QByteArray());
    else
        responder.writeBody(response.body);
}

void FakeBackend::deliver(HeldRequest &held, const ScriptedResponse &response)
{
    // The client may have given up on a held request; its connection is gone.
    if (!held.socket || held.socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (response.delivery == ScriptedResponse::Delivery::Whole)
        write(held.responder, response, held.headOnly);
    else
        WireFaults::deliver(held.socket, response, held.headOnly);
}

void FakeBackend::acceptWebSockets()
{
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
        const int index = int(m_sockets.size());
        connect(socket.get(), &QWebSocket::textMessageReceived, this, [this, index](const QString &text) {
            m_frames.append({index, text});
            Q_EMIT frameReceived(index, text);
        });
        m_sockets.push_back(std::move(socket));
    }
}

QList<QWebSocket *> FakeBackend::webSockets() const
{
    QList<QWebSocket *> list;
    for (const auto &socket : m_sockets)
        list.append(socket.get());
    return list;
}

QStringList FakeBackend::receivedFrames(int socketIndex) const
{
    QStringList frames;
    for (const auto &[index, text] : m_frames) {
        if (socketIndex < 0 || index == socketIndex)
            frames.append(text);
    }
    return frames;
}

bool FakeBackend::waitForFrames(int count, int timeoutMs)
{
    return spinUntil([&] { return m_frames.size() >= count; }, timeoutMs);
}

bool FakeBackend::waitForWebSockets(int count, int timeoutMs)
{
    return spinUntil([&] { return int(m_sockets.size()) >= count; }, timeoutMs);
}

void FakeBackend::sendFrame(int socketIndex, const QString &text)
{
    if (socketIndex >= 0 && socketIndex < int(m_sockets.size()))
        m_sockets[socketIndex]->sendTextMessage(text);
}

void FakeBackend::dropWebSocket(int socketIndex)
{
    if (socketIndex >= 0 && socketIndex < int(m_sockets.size()))
        m_sockets[socketIndex]->close(QWebSocketProtocol::CloseCodeGoingAway);
}
