#pragma once

#include "HttpLimits.h"
#include "ServiceEndpoint.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QWebSocketServer>

#include <functional>
#include <memory>
#include <vector>

class QWebSocket;

// The HTTP side of the service: hands each request to the endpoint of the longest matching
// path prefix (HttpConnection reads and answers them within `limits`). Requests under no
// prefix get a JSON 404. WebSocket upgrades go to the socket handler.
class ServiceServer : public QObject
{
public:
    using SocketHandler = std::function<void(std::unique_ptr<QWebSocket>)>;

    explicit ServiceServer(HttpLimits limits = {}, QObject *parent = nullptr);

    // The port listened on; 0 when the address cannot be listened on.
    quint16 listen(const QHostAddress &address, quint16 port);
    void route(const QString &prefix, ServiceEndpoint *endpoint);
    // Answers every path no route takes (the web pages).
    void setFallback(ServiceEndpoint *endpoint) { m_fallback = endpoint; }
    // Takes every WebSocket opened on this server; without one they are refused.
    void setSocketHandler(SocketHandler handler);

private:
    void acceptConnections();
    void acceptWebSockets();
    ServiceEndpoint *endpointFor(const QString &path) const;

    HttpLimits m_limits;
    QTcpServer m_tcp;
    QWebSocketServer m_websockets;
    std::vector<std::pair<QString, QPointer<ServiceEndpoint>>> m_routes;
    QPointer<ServiceEndpoint> m_fallback;
    SocketHandler m_socketHandler;
};
