#pragma once

#include "HttpLimits.h"
#include "ServiceRequest.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// Reads one HTTP/1.x request off a connection, consuming exactly its bytes: the head, then a
// body framed by Content-Length or chunked. The head is only peeked at until it is whole, so
// a WebSocket upgrade leaves the device untouched for the WebSocket handshake.
// Anything that is not HTTP/1.x framing (a TLS hello, a bad chunk, a bad length) fails with
// the status to answer before closing.
class HttpRequestReader
{
public:
    enum class Step {
        needMore,     // wait for more bytes
        headComplete, // the head is in; call again for the body
        upgrade,      // a WebSocket upgrade: the head is still unread on the device
        complete,     // request() is whole
        failed,       // answer failureStatus() / failureMessage() and close
    };

    explicit HttpRequestReader(HttpLimits limits) : m_limits(limits) {}

    Step advance(QIODevice &device);
    // Forgets the request read, to read the next one.
    void reset();

    bool isIdle() const { return m_phase == Phase::head && m_started == false; }
    bool headIsComplete() const { return m_phase != Phase::head; }
    const ServiceRequest &request() const { return m_request; }
    ServiceRequest takeRequest() { return std::move(m_request); }
    // Whether the connection stays open after the answer (HTTP/1.1 unless "Connection: close";
    // HTTP/1.0 only with "Connection: keep-alive").
    bool keepAlive() const { return m_keepAlive; }
    // The client waits for "100 Continue" before it sends the body.
    bool expectsContinue() const { return m_expectsContinue; }
    int failureStatus() const { return m_failureStatus; }
    QString failureMessage() const { return m_failureMessage; }

private:
    enum class Phase { head, lengthBody, chunkSize, chunkData, chunkDataEnd, trailer, done };

    Step readHead(QIODevice &device);
    Step parseHead(const QByteArray &head);
    Step planBody();
    Step readBody(QIODevice &device);
    // Adds what has come of the m_remaining bytes to the body; true once they are all in.
    bool readRemaining(QIODevice &device);
    Step readChunked(QIODevice &device);
    Step fail(int status, const QString &message);

    HttpLimits m_limits;
    Phase m_phase = Phase::head;
    bool m_started = false;
    ServiceRequest m_request;
    QByteArray m_version;
    bool m_keepAlive = true;
    bool m_expectsContinue = false;
    qint64 m_remaining = 0; // of the body, or of the current chunk
    int m_failureStatus = 0;
    QString m_failureMessage;
};
