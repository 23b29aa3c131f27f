#include "ServiceServer.h"

#include <QHttpServerRequest>
#include <QJsonObject>
#include <QLoggingCategory>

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
    return nullptr;
}

bool ServiceServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return false;
    ServiceRequest serviceRequest;
    serviceRequest.method = methodName(request.method());
    serviceRequest.path = request.url().path(QUrl::FullyDecoded);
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
    write(responder, response, headOnly);
}

void ServiceServer::write(QHttpServerResponder &responder, const ServiceResponse &response, bool headOnly)
{
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(response.status));
    for (const auto &[name, value] : response.headers)
        responder.writeHeader(name, value);
    responder.writeHeader("Content-Length", QByteArray::number(headOnly ? 0 : response.body.size()));
    responder.writeBody(headOnly ? QByteArray() : response.body);
}
