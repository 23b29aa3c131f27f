#include "ServiceFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

using namespace std::chrono_literals;

namespace {

// Lets the service (in this thread) work until `done` or `limit`.
bool spinUntil(const std::function<bool()> &done, std::chrono::milliseconds limit)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limit.count())
        QTest::qWait(5);
    return done();
}

// A client socket that sends bytes exactly as written and reads what comes back.
class RawConnection
{
public:
    explicit RawConnection(const QUrl &url)
    {
        m_socket.connectToHost(url.host(), quint16(url.port()));
        spinUntil([this] { return isOpen(); }, 5s);
    }

    void send(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }

    // Everything until the service closes the connection (at most `limit`).
    QByteArray readUntilClosed(std::chrono::milliseconds limit = 5s)
    {
        spinUntil([this] { return !isOpen(); }, limit);
        m_received += m_socket.readAll();
        return std::exchange(m_received, {});
    }

    // One whole answer: the head and a body of its Content-Length.
    QByteArray readAnswer()
    {
        qsizetype size = -1;
        spinUntil([&] {
            m_received += m_socket.readAll();
            const qsizetype end = m_received.indexOf("\r\n\r\n");
            if (end >= 0 && m_received.size() >= end + 4 + headerOf(m_received.left(end), "content-length").toLongLong())
                size = end + 4 + headerOf(m_received.left(end), "content-length").toLongLong();
            return size >= 0 || !isOpen();
        }, 5s);
        if (size < 0)
            return std::exchange(m_received, {});
        const QByteArray answer = m_received.left(size);
        m_received.remove(0, size);
        return answer;
    }

    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    const QTcpSocket &socket() const { return m_socket; }

    static QByteArray headerOf(const QByteArray &head, const QByteArray &name)
    {
        for (const QByteArray &line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

// The service's end of `client`'s connection (the service runs in this process), or -1.
int serviceEndOf(const QTcpSocket &client)
{
    const QStringList descriptors = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : descriptors) {
        const int fd = name.toInt();
        sockaddr_in local{};
        sockaddr_in peer{};
        socklen_t size = sizeof local;
        if (::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &size) != 0 || local.sin_family != AF_INET)
            continue;
        size = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &size) != 0)
            continue;
        if (ntohs(local.sin_port) == client.peerPort() && ntohs(peer.sin_port) == client.localPort())
            return fd;
    }
    return -1;
}

// Bytes that arrived on `fd` and were not read yet.
int unreadBytes(int fd)
{
    int count = 0;
    return ::ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
}

// Whether the system acknowledges what arrives on `fd` at once rather than holding the
// acknowledgement back for the next answer.
bool acknowledgesAtOnce(int fd)
{
    int value = 0;
    socklen_t size = sizeof value;
    return ::getsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &value, &size) == 0 && value != 0;
}

QByteArray statusLine(const QByteArray &answer)
{
    return answer.left(answer.indexOf("\r\n"));
}

QString messageOf(const QByteArray &answer)
{
    return QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object().value(QLatin1String("message")).toString();
}

QByteArray headOf(const QByteArray &answer)
{
    return answer.left(answer.indexOf("\r\n\r\n"));
}

} // namespace

class TestServiceHttp : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { m_fixture.reset(); }

    void refusesWhatItCannotRead_data();
    void refusesWhatItCannotRead();
    void keepsOrClosesTheConnectionAfterAnAnswer_data();
    void keepsOrClosesTheConnectionAfterAnAnswer();
    void closesIdleConnections_data();
    void closesIdleConnections();
    void readsChunkedBodies();
    void acknowledgesEachPartOfARequestAtOnce();

private:
    void start(HttpLimits limits);

    std::unique_ptr<ServiceFixture> m_fixture;
};

void TestServiceHttp::start(HttpLimits limits)
{
    ServiceOptions options;
    options.http = limits;
    m_fixture = std::make_unique<ServiceFixture>(options);
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
}

void TestServiceHttp::refusesWhatItCannotRead_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QString>("message");

    const QByteArray post = "POST /rest/v1/rpc/fetch_comments HTTP/1.1\r\nHost: localhost\r\n";
    const QString badChunk = QStringLiteral("The chunked request body is malformed.");
    QTest::newRow("length over the limit, answered before the body")
        << post + "Content-Length: 999999999999\r\n\r\n" << QByteArray("HTTP/1.1 413 Payload Too Large")
        << QStringLiteral("The request body is larger than 4096 bytes.");
    QTest::newRow("chunks over the limit") << post + "Transfer-Encoding: chunked\r\n\r\n2000\r\n"
                                           << QByteArray("HTTP/1.1 413 Payload Too Large")
                                           << QStringLiteral("The request body is larger than 4096 bytes.");
    QTest::newRow("chunk size not hexadecimal") << post + "Transfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n"
                                                << QByteArray("HTTP/1.1 400 Bad Request") << badChunk;
    QTest::newRow("chunk longer than its size") << post + "Transfer-Encoding: chunked\r\n\r\n2\r\nhello\r\n0\r\n\r\n"
                                                << QByteArray("HTTP/1.1 400 Bad Request") << badChunk;
    QTest::newRow("both lengths") << post + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"
                                  << QByteArray("HTTP/1.1 400 Bad Request")
                                  << QStringLiteral("A request has either a Content-Length or a Transfer-Encoding, not both.");
    QTest::newRow("two different lengths") << post + "Content-Length: 2\r\nContent-Length: 3\r\n\r\nabc"
                                           << QByteArray("HTTP/1.1 400 Bad Request")
                                           << QStringLiteral("The Content-Length header is malformed.");
    QTest::newRow("negative length") << post + "Content-Length: -1\r\n\r\n" << QByteArray("HTTP/1.1 400 Bad Request")
                                     << QStringLiteral("The Content-Length header is malformed.");
    QTest::newRow("unknown transfer coding") << post + "Transfer-Encoding: gzip, chunked\r\n\r\n"
                                             << QByteArray("HTTP/1.1 501 Not Implemented")
                                             << QStringLiteral("Only the chunked transfer coding is understood.");
    QTest::newRow("TLS client hello") << QByteArray::fromHex("160301020001000200fc0303a1b2c3d4") << QByteArray("HTTP/1.1 400 Bad Request")
                                      << QStringLiteral("This is not an HTTP request.");
    QTest::newRow("folded header") << QByteArray("GET / HTTP/1.1\r\nHost: localhost\r\n  folded\r\n\r\n")
                                   << QByteArray("HTTP/1.1 400 Bad Request") << QStringLiteral("A request header is malformed.");
    QTest::newRow("HTTP/2 preface") << QByteArray("PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n") << QByteArray("HTTP/1.1 505 HTTP Version Not Supported")
                                    << QStringLiteral("Only HTTP/1.0 and HTTP/1.1 are spoken here.");
    QTest::newRow("head over the limit") << QByteArray("GET / HTTP/1.1\r\nX-Padding: ") + QByteArray(3000, 'a')
                                         << QByteArray("HTTP/1.1 431 Request Header Fields Too Large")
                                         << QStringLiteral("The request head is too large.");
    QTest::newRow("head that never ends") << QByteArray("GET / HTTP/1.1\r\nHost: localhost\r\n")
                                          << QByteArray("HTTP/1.1 408 Request Timeout")
                                          << QStringLiteral("The request did not arrive in time.");
    QTest::newRow("body that never ends") << post + "Content-Length: 100\r\n\r\n{\"p_sample_id\":"
                                          << QByteArray("HTTP/1.1 408 Request Timeout")
                                          << QStringLiteral("The request did not arrive in time.");
}

void TestServiceHttp::refusesWhatItCannotRead()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, status);
    QFETCH(QString, message);
    start({.maxHeadBytes = 2048, .maxBodyBytes = 4096, .headTimeout = 150ms, .bodyTimeout = 150ms, .idleTimeout = 60s});
    RawConnection connection(m_fixture->url());
    connection.send(request);
    const QByteArray answer = connection.readUntilClosed();
    QCOMPARE(statusLine(answer), status);
    QCOMPARE(RawConnection::headerOf(headOf(answer), "connection"), QByteArray("close"));
    QCOMPARE(messageOf(answer), message);
    QVERIFY(!connection.isOpen());
}

void TestServiceHttp::keepsOrClosesTheConnectionAfterAnAnswer_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QByteArray>("connectionHeader");
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("HTTP/1.1") << QByteArray("HTTP/1.1") << QByteArray() << true;
    QTest::newRow("HTTP/1.1, close") << QByteArray("HTTP/1.1") << QByteArray("Connection: close\r\n") << false;
    QTest::newRow("HTTP/1.1, Close among others") << QByteArray("HTTP/1.1") << QByteArray("Connection: TE, Close\r\n") << false;
    QTest::newRow("HTTP/1.0") << QByteArray("HTTP/1.0") << QByteArray() << false;
    QTest::newRow("HTTP/1.0, keep-alive") << QByteArray("HTTP/1.0") << QByteArray("Connection: keep-alive\r\n") << true;
}

void TestServiceHttp::keepsOrClosesTheConnectionAfterAnAnswer()
{
    QFETCH(QByteArray, version);
    QFETCH(QByteArray, connectionHeader);
    QFETCH(bool, staysOpen);
    start({});
    RawConnection connection(m_fixture->url());
    const QByteArray request = "GET /auth/v1/user " + version + "\r\nHost: localhost\r\n" + connectionHeader + "\r\n";
    // Two requests in one write: the second is answered after the first when the first keeps it open.
    connection.send(request + request);
    const QByteArray first = connection.readAnswer();
    QCOMPARE(statusLine(first), QByteArray("HTTP/1.1 401 Unauthorized"));
    QCOMPARE(RawConnection::headerOf(headOf(first), "connection"), staysOpen ? QByteArray() : QByteArray("close"));
    const QByteArray rest = staysOpen ? connection.readAnswer() : connection.readUntilClosed();
    QCOMPARE(statusLine(rest), staysOpen ? QByteArray("HTTP/1.1 401 Unauthorized") : QByteArray());
    QCOMPARE(connection.isOpen(), staysOpen);
}

void TestServiceHttp::closesIdleConnections_data()
{
    QTest::addColumn<bool>("afterAnAnswer");
    QTest::newRow("never used") << false;
    QTest::newRow("after an answer") << true;
}

void TestServiceHttp::closesIdleConnections()
{
    QFETCH(bool, afterAnAnswer);
    start({.idleTimeout = 200ms});
    RawConnection connection(m_fixture->url());
    if (afterAnAnswer) {
        connection.send("GET /auth/v1/user HTTP/1.1\r\nHost: localhost\r\n\r\n");
        QCOMPARE(statusLine(connection.readAnswer()), QByteArray("HTTP/1.1 401 Unauthorized"));
    }
    QVERIFY(connection.isOpen());
    QCOMPARE(connection.readUntilClosed(), QByteArray());
    QVERIFY(!connection.isOpen());
}

void TestServiceHttp::readsChunkedBodies()
{
    start({});
    const ServiceFixture::Account ann = m_fixture->signUp(QStringLiteral("ann@example.com"));
    RawConnection connection(m_fixture->url());
    const QByteArray json = R"({"p_sample_id":"00000000-0000-4000-8000-000000000001","result_limit":-1})";
    const QByteArray head = "POST /rest/v1/rpc/fetch_comments HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n"
                            "Expect: 100-continue\r\napikey: "
                            + m_fixture->anonKey().toLatin1() + "\r\nAuthorization: Bearer " + ann.accessToken.toLatin1()
                            + "\r\nTransfer-Encoding: chunked\r\n\r\n";
    connection.send(head);
    QCOMPARE(connection.readAnswer(), QByteArray("HTTP/1.1 100 Continue\r\n\r\n"));
    // In uneven pieces, with a chunk extension and a trailer.
    const QByteArray body = QByteArray::number(20, 16) + ";name=x\r\n" + json.left(20) + "\r\n" + QByteArray::number(json.size() - 20, 16)
                            + "\r\n" + json.mid(20) + "\r\n0\r\nX-Trailer: 1\r\n\r\n";
    for (qsizetype at = 0; at < body.size(); at += 7) {
        connection.send(body.mid(at, 7));
        QTest::qWait(1);
    }
    const QByteArray answer = connection.readAnswer();
    QCOMPARE(statusLine(answer), QByteArray("HTTP/1.1 400 Bad Request"));
    QCOMPARE(messageOf(answer), QStringLiteral("result_limit must be between 0 and 200."));
    QVERIFY(connection.isOpen());
}

// HTTP clients write a larger request in parts (the head with the start of the body, then the
// rest) and, with Nagle's algorithm, hold each later part until the one before is acknowledged.
// On a connection that has had answers the system holds its acknowledgement back for the next
// answer, up to 40 ms; the service has it sent as soon as it has read a part.
void TestServiceHttp::acknowledgesEachPartOfARequestAtOnce()
{
    start({});
    RawConnection connection(m_fixture->url());
    connection.send("GET /auth/v1/user HTTP/1.1\r\nHost: localhost\r\n\r\n");
    QCOMPARE(statusLine(connection.readAnswer()), QByteArray("HTTP/1.1 401 Unauthorized"));
    const int service = serviceEndOf(connection.socket());
    QVERIFY(service >= 0);

    const QByteArray body = "{\"note\":\"" + QByteArray(30000, 'x') + "\"}";
    connection.send("POST /rest/v1/samples HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\nContent-Length: "
                    + QByteArray::number(body.size()) + "\r\n\r\n" + body.left(16384));
    QVERIFY(spinUntil([service] { return unreadBytes(service) == 0; }, 5s));
    QVERIFY(acknowledgesAtOnce(service));

    connection.send(body.mid(16384));
    QCOMPARE(statusLine(connection.readAnswer()), QByteArray("HTTP/1.1 401 Unauthorized"));
}

QTEST_GUILESS_MAIN(TestServiceHttp)
#include "tst_servicehttp.moc"
