#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHttpServerResponder>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <QWebSocket>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One HTTP request as the fake backend received it.
struct RecordedRequest
{
    QString method;   // "GET", "POST", …
    QString path;     // decoded path, without the query
    QString rawQuery; // the query exactly as sent (percent-encoded)
    QUrlQuery query;  // decoded query items, in order
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const; // case-insensitive; empty when absent
    bool hasHeader(const QByteArray &name) const;
    QJsonValue json() const; // the body parsed as JSON (undefined when it is not JSON)
    QList<QPair<QString, QString>> queryItems() const
    {
        return query.queryItems(QUrl::FullyDecoded);
    }
};

// What the fake backend answers, and how the answer travels. Anything but `Whole` misbehaves
// on purpose, as a flaky network or a dying server would.
struct ScriptedResponse
{
    enum class Delivery {
        Whole,    // status, headers and body, as a server should
        CutShort, // status and headers announcing the whole body, `keptBytes` of it, then close
        Dropped,  // the connection closes once the request is read, without an answer
        Trickled, // the whole answer, a few bytes per turn of the event loop
        Held,     // no answer until answerHeld()
    };

    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    Delivery delivery = Delivery::Whole;
    qsizetype keptBytes = 0;

    static ScriptedResponse json(const QJsonValue &value, int status = 200);
    static ScriptedResponse empty(int status = 204);
    static ScriptedResponse error(int status, const QString &code, const QString &message);
    static ScriptedResponse dropped();
    static ScriptedResponse held();
    ScriptedResponse &cutShortAfter(qsizetype bytes)
    {
        delivery = Delivery::CutShort;
        keptBytes = bytes;
        return *this;
    }
    ScriptedResponse &trickled()
    {
        delivery = Delivery::Trickled;
        return *this;
    }
    ScriptedResponse &withHeader(const QByteArray &name, const QByteArray &value)
    {
        headers.append(qMakePair(name, value));
        return *this;
    }
};

// A loopback HTTP + WebSocket server on a random port that records every request and answers
// from the test's script:
//   - on(method, path, response): the standing answer for that route;
//   - enqueue(method, path, response): one-shot answers, used before the standing one;
//   - setHandler(fn): asked when no route matches; returning nullopt holds the request open
//     until answerHeld() is called (for tests of requests in flight);
//   - anything else gets 404.
// A scripted answer may misbehave on the wire (ScriptedResponse::Delivery): cut short, dropped,
// trickled or held.
// WebSocket upgrades on any path are accepted; frames are recorded per connection.
class FakeBackend : public QAbstractHttpServer
{
    Q_OBJECT

public:
    using Handler = std::function<std::optional<ScriptedResponse>(const RecordedRequest &)>;

    // A request to this path is answered at once with 204 and neither recorded nor signalled,
    // whatever the script says: a test sends one behind the requests of the code it tests to
    // learn that theirs have arrived (BackendRoundTrip.h).
    static constexpr QLatin1String roundTripPath{"/__round-trip"};

    explicit FakeBackend(QObject *parent = nullptr);
    ~FakeBackend() override;

    QUrl url() const; // "http://127.0.0.1:<port>"
    quint16 port() const { return m_port; }

    void on(const QString &method, const QString &path, const ScriptedResponse &response);
    void enqueue(const QString &method, const QString &path, const ScriptedResponse &response);
    void setHandler(Handler handler);

    const QList<RecordedRequest> &requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString &method, const QString &path) const;
    QList<RecordedRequest> takeRequests();
    // Spins the event loop until `count` requests have arrived in total, or `timeoutMs` passed.
    bool waitForRequests(int count, int timeoutMs = 5000);

    int heldCount() const { return int(m_held.size()); }
    // Answers the oldest held request (in any delivery but Held).
    void answerHeld(const ScriptedResponse &response);

    // WebSocket side.
    QList<QWebSocket *> webSockets() const;
    QStringList receivedFrames(int socketIndex = -1) const; // -1: all sockets, in order
    bool waitForFrames(int count, int timeoutMs = 5000);
    bool waitForWebSockets(int count, int timeoutMs = 5000);
    void sendFrame(int socketIndex, const QString &text);
    void dropWebSocket(int socketIndex); // closes it from the server side

Q_SIGNALS:
    void requestReceived(const RecordedRequest &request);
    void frameReceived(int socketIndex, const QString &text);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct HeldRequest
    {
        QHttpServerResponder responder;
        QPointer<QTcpSocket> socket;
        bool headOnly = false;
    };

    static void write(QHttpServerResponder &responder, const ScriptedResponse &response,
                      bool headOnly);
    static void deliver(HeldRequest &held, const ScriptedResponse &response);
    std::optional<ScriptedResponse> answerFor(const RecordedRequest &request);
    void acceptWebSockets();

    quint16 m_port = 0;
    QList<RecordedRequest> m_requests;
    QMap<QString, ScriptedResponse> m_standing;
    QMap<QString, std::deque<ScriptedResponse>> m_queued;
    Handler m_handler;
    std::deque<HeldRequest> m_held;
    std::vector<std::unique_ptr<QWebSocket>> m_sockets;
    QList<QPair<int, QString>> m_frames;
};
