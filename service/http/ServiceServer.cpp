#include "ServiceServer.h"

#include <QCoroIODevice>
#include <QFile>
#include <QHttpServerRequest>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QWebSocket>

// One line per answered request: method, path and status; never the query, the headers or the
// body, where keys and tokens travel. The program turns it on (its log is service.log).
Q_LOGGING_CATEGORY(lcServiceHttp, "vorla.service.http", QtInfoMsg)

namespace {

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    case QHttpServerRequest::Method::Connect: return "CONNECT";
    case QHttpServerRequest::Method::Trace: return "TRACE";
    default: return "UNKNOWN";
    }
}

ServiceResponse notFound()
{
    return ServiceResponse::json(QJsonObject{{QStringLiteral("code"), QStringLiteral("not_found")},
                                             {QStringLiteral("message"), QStringLiteral("Nothing is served at this path.")}},
                                 404);
}

} // namespace

ServiceServer::ServiceServer(QObject *parent)
    : QAbstractHttpServer(parent)
{
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, [this] {
        while (hasPendingWebSocketConnections()) {
            std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
            if (m_socketHandler)
                m_socketHandler(std::move(socket));
            else
                socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Nothing is served here."));
        }
    });
}

void ServiceServer::setSocketHandler(SocketHandler handler)
{
    m_socketHandler = std::move(handler);
}

void ServiceServer::route(const QString &prefix, ServiceEndpoint *endpoint)
{
    m_routes.emplace_back(prefix, endpoint);
    std::sort(m_routes.begin(), m_routes.end(), [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
}

ServiceEndpoint *ServiceServer::endpointFor(const QString &path) const
{
    for (const auto &[prefix, endpoint] : m_routes) {
        if (path == prefix || path.startsWith(prefix + QLatin1Char('/')))
            return endpoint;
    }
    return m_fallback;
}

bool ServiceServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // A WebSocket upgrade counts as handled here: Qt then hands the socket over through
    // newWebSocketConnection, and the socket handler decides.
    for (const auto &[name, value] : request.headers()) {
        if (name.compare("upgrade", Qt::CaseInsensitive) == 0 && value.trimmed().compare("websocket", Qt::CaseInsensitive) == 0)
            return true;
    }
    ServiceRequest serviceRequest;
    serviceRequest.method = methodName(request.method());
    serviceRequest.path = request.url().path(QUrl::FullyDecoded);
    serviceRequest.rawPath = request.url().path(QUrl::FullyEncoded).toUtf8();
    serviceRequest.rawQuery = request.url().query(QUrl::FullyEncoded).toUtf8();
    serviceRequest.headers = request.headers();
    serviceRequest.body = request.body();
    serviceRequest.peer = request.remoteAddress();

    ServiceEndpoint *endpoint = endpointFor(serviceRequest.path);
    QHttpServerResponder responder = makeResponder(request, socket);
    respond(endpoint, std::move(serviceRequest), std::move(responder), socket);
    return true;
}

void ServiceServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    qCDebug(lcServiceHttp, "%s %s 404", methodName(request.method()).constData(),
            qUtf8Printable(request.url().path(QUrl::FullyDecoded)));
    write(responder, notFound(), false);
}

QCoro::Task<> ServiceServer::respond(QPointer<ServiceEndpoint> endpoint, ServiceRequest request,
                                     QHttpServerResponder responder, QPointer<QTcpSocket> socket)
{
    const bool headOnly = request.method == "HEAD";
    const QByteArray method = request.method;
    const QString path = request.path;
    ServiceResponse response = notFound();
    if (endpoint) {
        ServiceResponse answer = co_await endpoint->handle(std::move(request));
        response = std::move(answer);
    }
    // The client may have gone while the answer was made; its socket is then closed.
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        co_return;
    qCDebug(lcServiceHttp, "%s %s %d", method.constData(), qUtf8Printable(path), response.status);
    if (!response.file || headOnly) {
        write(responder, response, headOnly);
        co_return;
    }
    writeHead(responder, response);
    co_await streamFile(*response.file, responder, socket);
}

void ServiceServer::writeHead(QHttpServerResponder &responder, const ServiceResponse &response)
{
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(response.status));
    for (const auto &[name, value] : response.headers)
        responder.writeHeader(name, value);
}

QCoro::Task<> ServiceServer::streamFile(ServiceResponse::FilePart part, QHttpServerResponder &responder,
                                       QPointer<QTcpSocket> socket)
{
    constexpr qint64 slice = 256 * 1024;
    QFile file(part.path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(part.offset)) {
        // The length was promised already: a client sees a body cut short, never wrong bytes.
        responder.writeHeader("Content-Length", QByteArray::number(part.length));
        responder.writeBody(QByteArray());
        if (socket)
            socket->abort();
        co_return;
    }
    responder.writeHeader("Content-Length", QByteArray::number(part.length));
    qint64 left = part.length;
    bool first = true;
    while (left > 0) {
        const QByteArray bytes = file.read(std::min(slice, left));
        if (bytes.isEmpty() || !socket || socket->state() != QAbstractSocket::ConnectedState) {
            if (socket)
                socket->abort();
            co_return;
        }
        responder.writeBody(bytes);
        first = false;
        left -= bytes.size();
        while (socket && socket->bytesToWrite() > 4 * slice) {
            auto device = qCoro(static_cast<QIODevice *>(socket.data()));
            const std::optional<qint64> written = co_await device.waitForBytesWritten(std::chrono::seconds(30));
            if (!written) {
                if (socket)
                    socket->abort();
                co_return;
            }
        }
    }
    if (first)
        responder.writeBody(QByteArray());
}

void ServiceServer::write(QHttpServerResponder &responder, const ServiceResponse &response, bool headOnly)
{
    writeHead(responder, response);
    responder.writeHeader("Content-Length", QByteArray::number(headOnly ? 0 : response.bodySize()));
    responder.writeBody(headOnly || response.file ? QByteArray() : response.body);
}
