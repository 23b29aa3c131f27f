#include "ServiceServer.h"

#include "HttpConnection.h"

#include <QWebSocket>

namespace {

constexpr int listenBacklog = 1024;

} // namespace

ServiceServer::ServiceServer(HttpLimits limits, QObject *parent)
    : QObject(parent)
    , m_limits(limits)
    , m_websockets(QString(), QWebSocketServer::NonSecureMode)
{
    connect(&m_tcp, &QTcpServer::newConnection, this, &ServiceServer::acceptConnections);
    connect(&m_websockets, &QWebSocketServer::newConnection, this, &ServiceServer::acceptWebSockets);
}

quint16 ServiceServer::listen(const QHostAddress &address, quint16 port)
{
    // Room for many connections opened at once (a thousand feed subscribers): past the listen
    // backlog the system drops connection attempts, and their clients retry only a second later.
    m_tcp.setListenBacklogSize(listenBacklog);
    return m_tcp.listen(address, port) ? m_tcp.serverPort() : 0;
}

void ServiceServer::acceptConnections()
{
    while (QTcpSocket *socket = m_tcp.nextPendingConnection()) {
        // Answers go out in more than one write (head, then body); without this the second waits
        // for the client's delayed acknowledgement, about 40 ms on Linux.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        new HttpConnection(socket, m_limits, [this](const QString &path) { return endpointFor(path); }, &m_websockets,
                           this);
    }
}

void ServiceServer::acceptWebSockets()
{
    while (m_websockets.hasPendingConnections()) {
        std::unique_ptr<QWebSocket> socket(m_websockets.nextPendingConnection());
        if (m_socketHandler)
            m_socketHandler(std::move(socket));
        else
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Nothing is served here."));
    }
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
