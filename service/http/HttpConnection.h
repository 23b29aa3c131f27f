#pragma once

#include "HttpRequestReader.h"
#include "ServiceEndpoint.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

class QWebSocketServer;

// One client connection of the service: reads its requests one after another, hands each to
// the endpoint of its path and writes the answer. It answers framing it cannot read (400),
// an over-large request (413/431) and a request that does not arrive in time (408), then
// closes; it closes after an answer when the client asked to ("Connection: close") and when
// a kept-alive connection stays idle too long. A WebSocket upgrade goes to `websockets`.
class HttpConnection : public QObject
{
public:
    using Router = std::function<ServiceEndpoint *(const QString &path)>;

    HttpConnection(QTcpSocket *socket, HttpLimits limits, Router router, QWebSocketServer *websockets,
                   QObject *parent = nullptr);

private:
    enum class Wait { none, idle, head, body, closing };

    void readRequests();
    void arm(Wait wait);
    // Has the system acknowledge what it received at once, so that a client holding the rest of
    // a request until then sends it without waiting.
    void acknowledgeAtOnce();
    void timedOut();
    // Closes once the answer is sent (or after a while when the client does not read it).
    void close();
    void handOver();
    void reject(int status, const QString &message);
    void finish(bool keepAlive);
    bool isConnected() const;
    void writeHead(const ServiceResponse &response, qint64 length, bool keepAlive);
    static QCoro::Task<> respond(QPointer<HttpConnection> self, ServiceEndpoint *endpoint, ServiceRequest request,
                                 bool keepAlive);
    // Sends the file part in slices, each after the socket has sent most of the one before.
    static QCoro::Task<bool> streamFile(ServiceResponse::FilePart part, QPointer<QTcpSocket> socket);

    QPointer<QTcpSocket> m_socket;
    HttpRequestReader m_reader;
    HttpLimits m_limits;
    Router m_router;
    QPointer<QWebSocketServer> m_websockets;
    QTimer m_timer;
    Wait m_wait = Wait::none;
    bool m_busy = false; // a request is being answered, or the connection is closing
};
