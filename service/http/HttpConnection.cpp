#include "HttpConnection.h"

#include <QCoroIODevice>
#include <QFile>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QWebSocketServer>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

// One line per answered request: method, path and status; never the query, the headers or the
// body, where keys and tokens travel. The program turns it on (its log is service.log).
Q_LOGGING_CATEGORY(lcServiceHttp, "vorla.service.http", QtInfoMsg)

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 412: return "Precondition Failed";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    case 507: return "Insufficient Storage";
    default: return "Status";
    }
}

ServiceResponse plainFailure(const QString &code, const QString &message, int status)
{
    return ServiceResponse::json(QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}}, status);
}

} // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, HttpLimits limits, Router router, QWebSocketServer *websockets,
                               QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_reader(limits)
    , m_limits(limits)
    , m_router(std::move(router))
    , m_websockets(websockets)
{
    socket->setParent(this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &HttpConnection::timedOut);
    connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readRequests);
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    arm(Wait::idle);
    readRequests();
}

bool HttpConnection::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void HttpConnection::arm(Wait wait)
{
    if (wait == m_wait)
        return;
    m_wait = wait;
    switch (wait) {
    case Wait::none: m_timer.stop(); return;
    case Wait::idle: m_timer.start(m_limits.idleTimeout); return;
    case Wait::head: m_timer.start(m_limits.headTimeout); return;
    case Wait::body: m_timer.start(m_limits.bodyTimeout); return;
    case Wait::closing: m_timer.start(m_limits.headTimeout); return;
    }
}

void HttpConnection::readRequests()
{
    if (m_busy || !m_socket)
        return;
    for (;;) {
        const HttpRequestReader::Step step = m_reader.advance(*m_socket);
        switch (step) {
        case HttpRequestReader::Step::needMore:
            if (!m_reader.isIdle())
                acknowledgeAtOnce();
            arm(m_reader.isIdle() ? Wait::idle : m_reader.headIsComplete() ? Wait::body : Wait::head);
            return;
        case HttpRequestReader::Step::headComplete:
            if (m_reader.expectsContinue())
                m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            arm(Wait::body);
            continue;
        case HttpRequestReader::Step::upgrade:
            handOver();
            return;
        case HttpRequestReader::Step::failed:
            reject(m_reader.failureStatus(), m_reader.failureMessage());
            return;
        case HttpRequestReader::Step::complete: {
            arm(Wait::none);
            m_busy = true;
            const bool keepAlive = m_reader.keepAlive();
            ServiceRequest request = m_reader.takeRequest();
            request.peer = m_socket->peerAddress();
            ServiceEndpoint *endpoint = m_router(request.path);
            respond(this, endpoint, std::move(request), keepAlive);
            return;
        }
        }
    }
}

void HttpConnection::acknowledgeAtOnce()
{
#ifdef TCP_QUICKACK
    // A connection that has had an answer counts as an exchange of short messages, and the
    // system holds back its acknowledgement of what arrives, to send it with the next answer.
    // An HTTP client writes a larger request in parts (the head with the body's start, then the
    // rest), and with Nagle's algorithm it holds each later part until the earlier one is
    // acknowledged: the upload then stood still for the delayed acknowledgement, about 40 ms,
    // on every request. The system drops this setting again by itself, so it is made anew each
    // time a part of a request has been read.
    const int one = 1;
    ::setsockopt(int(m_socket->socketDescriptor()), IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
#endif
}

void HttpConnection::close()
{
    m_busy = true;
    arm(Wait::closing);
    m_socket->disconnectFromHost();
}

void HttpConnection::timedOut()
{
    if (m_wait == Wait::idle) {
        close();
        return;
    }
    // A client that reads nothing keeps a closing connection from ending.
    if (m_wait == Wait::closing) {
        m_socket->abort();
        return;
    }
    reject(408, QStringLiteral("The request did not arrive in time."));
}

void HttpConnection::reject(int status, const QString &message)
{
    arm(Wait::none);
    m_busy = true;
    const QString code = status == 408 ? QStringLiteral("request_timeout")
                         : status == 413 ? QStringLiteral("payload_too_large")
                                         : QStringLiteral("bad_request");
    const ServiceResponse response = plainFailure(code, message, status);
    writeHead(response, response.body.size(), false);
    m_socket->write(response.body);
    close();
}

void HttpConnection::handOver()
{
    arm(Wait::none);
    m_busy = true;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    if (m_websockets) {
        // The WebSocket handshake reads the request head, still unread, itself. The WebSocket
        // made of it then owns the socket (and the WebSocket server a socket it refused).
        socket->setParent(nullptr);
        m_websockets->handleConnection(socket);
    } else {
        socket->abort();
    }
    deleteLater();
}

void HttpConnection::finish(bool keepAlive)
{
    if (!keepAlive) {
        close();
        return;
    }
    m_busy = false;
    m_reader.reset();
    arm(Wait::idle);
    // A request sent right behind this one may be waiting already.
    QMetaObject::invokeMethod(this, &HttpConnection::readRequests, Qt::QueuedConnection);
}

void HttpConnection::writeHead(const ServiceResponse &response, qint64 length, bool keepAlive)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    if (!keepAlive)
        head += "Connection: close\r\n";
    m_socket->write(head + "\r\n");
}

QCoro::Task<> HttpConnection::respond(QPointer<HttpConnection> self, ServiceEndpoint *endpoint, ServiceRequest request,
                                      bool keepAlive)
{
    const bool headOnly = request.method == "HEAD";
    const QByteArray method = request.method;
    const QString path = request.path;
    const QPointer<ServiceEndpoint> guardedEndpoint = endpoint;
    ServiceResponse response = plainFailure(QStringLiteral("not_found"), QStringLiteral("Nothing is served at this path."), 404);
    if (guardedEndpoint) {
        ServiceResponse answer = co_await guardedEndpoint->handle(std::move(request));
        response = std::move(answer);
    }
    // The client may have gone while the answer was made; its connection is then gone too.
    if (!self || !self->isConnected())
        co_return;
    qCDebug(lcServiceHttp, "%s %s %d", method.constData(), qUtf8Printable(path), response.status);
    self->writeHead(response, headOnly ? 0 : response.bodySize(), keepAlive);
    if (!response.file || headOnly) {
        if (!headOnly) {
            self->m_socket->write(response.body);
            for (const QByteArray &piece : std::as_const(response.bodyPieces))
                self->m_socket->write(piece);
            // Each block would otherwise wait for its own turn of the event loop.
            self->m_socket->flush();
        }
        self->finish(keepAlive);
        co_return;
    }
    const bool sent = co_await streamFile(*response.file, self->m_socket);
    if (!self || !self->isConnected())
        co_return;
    if (sent)
        self->finish(keepAlive);
    else
        self->m_socket->abort();
}

QCoro::Task<bool> HttpConnection::streamFile(ServiceResponse::FilePart part, QPointer<QTcpSocket> socket)
{
    constexpr qint64 slice = 256 * 1024;
    QFile file(part.path);
    // The length was promised already: a client sees a body cut short, never wrong bytes.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(part.offset))
        co_return false;
    qint64 left = part.length;
    while (left > 0) {
        const QByteArray bytes = file.read(std::min(slice, left));
        if (bytes.isEmpty() || !socket || socket->state() != QAbstractSocket::ConnectedState)
            co_return false;
        socket->write(bytes);
        left -= bytes.size();
        while (socket && socket->bytesToWrite() > 4 * slice) {
            auto device = qCoro(static_cast<QIODevice *>(socket.data()));
            const std::optional<qint64> written = co_await device.waitForBytesWritten(std::chrono::seconds(30));
            if (!written)
                co_return false;
        }
    }
    co_return true;
}
