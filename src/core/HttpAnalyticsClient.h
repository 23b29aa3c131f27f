#pragma once

#include "AnalyticsClient.h"
#include "Clock.h"
#include "TaskHandle.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <deque>

class QNetworkAccessManager;
class UserDefaults;

// Sends analytics events in batches to the service's capture endpoint ("POST <host>/batch/").
//
// Events are queued and sent every `flushInterval` on the injected clock, or as soon as
// `flushAt` events are waiting. A batch that fails to arrive (no network, server error) goes
// back to the front of the queue for the next flush; the queue never holds more than
// `maxQueueSize` events, the oldest being dropped. With an empty API key nothing is queued or
// sent. Only one request is in flight at a time; nothing here waits on the network.
//
// Until identify(), events carry an anonymous distinct id (a random lower-case UUID), kept in
// the user defaults together with the identified id, so both survive restarts.
class HttpAnalyticsClient final : public QObject, public AnalyticsClient
{
    Q_OBJECT

public:
    struct Options
    {
        QString apiKey;
        QUrl host;
        int flushAt = 20;
        std::chrono::milliseconds flushInterval = std::chrono::seconds(30);
        int maxQueueSize = 1000;
        int maxBatchSize = 100;
    };

    static constexpr auto anonymousIdKey = "analyticsAnonymousID";
    static constexpr auto distinctIdKey = "analyticsDistinctID";

    HttpAnalyticsClient(Options options, QNetworkAccessManager *network, Clock *clock,
                        UserDefaults *defaults, QObject *parent = nullptr);
    ~HttpAnalyticsClient() override;

    bool isEnabled() const { return !m_options.apiKey.isEmpty(); }
    QString distinctId() const;
    int queuedCount() const { return int(m_queue.size()); }
    bool isFlushing() const { return m_flushing; }

    void registerSuperProperties(const QVariantMap &properties) override;
    void capture(const QString &event, const QVariantMap &properties) override;
    void identify(const QString &distinctId, const QVariantMap &set,
                  const QVariantMap &setOnce) override;
    void reset() override;

    // Sends what is queued now, batch after batch, until the queue is empty or a batch fails.
    // Completes at once when a flush is already running.
    QCoro::Task<> flush();

Q_SIGNALS:
    // A flush ended (`delivered` events reached the service).
    void flushed(int delivered);

private:
    enum class Delivery { Delivered, Retry, Rejected };

    void enqueue(const QString &event, QJsonObject properties);
    void startFlush();
    QCoro::Task<Delivery> send(QList<QJsonObject> batch);
    QCoro::Task<> flushLoop(CancelToken token);
    QString anonymousId();

    Options m_options;
    QPointer<QNetworkAccessManager> m_network;
    Clock *m_clock;
    UserDefaults *m_defaults;
    QVariantMap m_superProperties;
    std::deque<QJsonObject> m_queue;
    bool m_flushing = false;
    TaskHandle m_loop;
};
