#pragma once

#include "ServiceEndpoint.h"

#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>

#include <functional>
#include <memory>
#include <vector>

class QWebSocket;

// The HTTP side of the service: hands each request to the endpoint of the longest matching
// path prefix and writes its answer when the endpoint has one, unless the client has gone.
// Requests under no prefix get a JSON 404. WebSocket upgrades go to the socket handler.
class ServiceServer : public QAbstractHttpServer
{
public:
    using SocketHandler = std::function<void(std::unique_ptr<QWebSocket>)>;

    explicit ServiceServer(QObject *parent = nullptr);

    void route(const QString &prefix, ServiceEndpoint *endpoint);
    // Answers every path no route takes (the web pages).
    void setFallback(ServiceEndpoint *endpoint) { m_fallback = endpoint; }
    // Takes every WebSocket opened on this server; without one they are refused.
    void setSocketHandler(SocketHandler handler);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    ServiceEndpoint *endpointFor(const QString &path) const;
    static QCoro::Task<> respond(QPointer<ServiceEndpoint> endpoint, ServiceRequest request,
                                 QHttpServerResponder responder, QPointer<QTcpSocket> socket);
    static void writeHead(QHttpServerResponder &responder, const ServiceResponse &response);
    // Sends the file part in slices, each after the socket has sent most of the one before.
    static QCoro::Task<> streamFile(ServiceResponse::FilePart part, QHttpServerResponder &responder,
                                    QPointer<QTcpSocket> socket);
    static void write(QHttpServerResponder &responder, const ServiceResponse &response, bool headOnly);

    std::vector<std::pair<QString, QPointer<ServiceEndpoint>>> m_routes;
    QPointer<ServiceEndpoint> m_fallback;
    SocketHandler m_socketHandler;
};
