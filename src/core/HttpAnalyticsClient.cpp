#include "HttpAnalyticsClient.h"

#include "NetworkReplyPtr.h"
#include "UserDefaults.h"

#include <QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QUuid>

#include <memory>

Q_LOGGING_CATEGORY(lcAnalytics, "analytics")

namespace {

QString newAnonymousId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

QUrl batchUrl(QUrl host)
{
    QString path = host.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    host.setPath(path + QStringLiteral("batch/"));
    return host;
}

} // namespace

HttpAnalyticsClient::HttpAnalyticsClient(Options options, QNetworkAccessManager *network,
                                         Clock *clock, UserDefaults *defaults, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_network(network)
    , m_clock(clock)
    , m_defaults(defaults)
{
    anonymousId(); // made and kept on first use
    if (!isEnabled())
        return;
    m_loop = TaskHandle::start([this](CancelToken token) { return flushLoop(token); });
}

HttpAnalyticsClient::~HttpAnalyticsClient()
{
    m_loop.cancel();
}

QString HttpAnalyticsClient::anonymousId()
{
    QString id = m_defaults->stringValue(QString::fromLatin1(anonymousIdKey));
    if (id.isEmpty()) {
        id = newAnonymousId();
        m_defaults->setString(QString::fromLatin1(anonymousIdKey), id);
    }
    return id;
}

QString HttpAnalyticsClient::distinctId() const
{
    const QString identified = m_defaults->stringValue(QString::fromLatin1(distinctIdKey));
    if (!identified.isEmpty())
        return identified;
    return m_defaults->stringValue(QString::fromLatin1(anonymousIdKey));
}

void HttpAnalyticsClient::registerSuperProperties(const QVariantMap &properties)
{
    m_superProperties.insert(properties);
}

void HttpAnalyticsClient::capture(const QString &event, const QVariantMap &properties)
{
    if (!isEnabled())
        return;
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, event, properties] { capture(event, properties); },
                                  Qt::QueuedConnection);
        return;
    }
    enqueue(event, QJsonObject::fromVariantMap(properties));
}

void HttpAnalyticsClient::identify(const QString &distinctId, const QVariantMap &set,
                                   const QVariantMap &setOnce)
{
    if (!isEnabled() || distinctId.isEmpty())
        return;
    QJsonObject properties{{QStringLiteral("$set"), QJsonObject::fromVariantMap(set)},
                           {QStringLiteral("$set_once"), QJsonObject::fromVariantMap(setOnce)}};
    // Links the anonymous history to the person; never one identified person to another.
    const bool anonymous = m_defaults->stringValue(QString::fromLatin1(distinctIdKey)).isEmpty();
    if (anonymous)
        properties.insert(QStringLiteral("$anon_distinct_id"), anonymousId());
    m_defaults->setString(QString::fromLatin1(distinctIdKey), distinctId);
    enqueue(QStringLiteral("$identify"), properties);
}

void HttpAnalyticsClient::reset()
{
    m_defaults->remove(QString::fromLatin1(distinctIdKey));
    m_defaults->setString(QString::fromLatin1(anonymousIdKey), newAnonymousId());
}

void HttpAnalyticsClient::enqueue(const QString &event, QJsonObject properties)
{
    for (auto it = m_superProperties.cbegin(); it != m_superProperties.cend(); ++it) {
        if (!properties.contains(it.key()))
            properties.insert(it.key(), QJsonValue::fromVariant(it.value()));
    }
    m_queue.push_back(QJsonObject{
        {QStringLiteral("event"), event},
        {QStringLiteral("distinct_id"), distinctId()},
        {QStringLiteral("properties"), properties},
        {QStringLiteral("timestamp"), m_clock->now().toUTC().toString(Qt::ISODateWithMs)},
        // Lets the service drop a batch it already took when our retry repeats it.
        {QStringLiteral("uuid"), QUuid::createUuid().toString(QUuid::WithoutBraces).toLower()},
    });
    while (int(m_queue.size()) > m_options.maxQueueSize)
        m_queue.pop_front();
    if (int(m_queue.size()) >= m_options.flushAt)
        startFlush();
}

void HttpAnalyticsClient::startFlush()
{
    if (m_flushing)
        return;
    QPointer<HttpAnalyticsClient> self(this);
    TaskHandle::start([self](CancelToken) -> QCoro::Task<> {
        if (self)
            co_await self->flush();
    });
}

QCoro::Task<> HttpAnalyticsClient::flush()
{
    if (m_flushing || !isEnabled())
        co_return;
    m_flushing = true;
    QPointer<HttpAnalyticsClient> self(this);
    int delivered = 0;
    while (!m_queue.empty()) {
        const int count = qMin(int(m_queue.size()), m_options.maxBatchSize);
        QList<QJsonObject> batch(m_queue.begin(), m_queue.begin() + count);
        m_queue.erase(m_queue.begin(), m_queue.begin() + count);
        const Delivery delivery = co_await send(batch);
        if (!self)
            co_return;
        if (delivery == Delivery::Delivered) {
            delivered += count;
            continue;
        }
        if (delivery == Delivery::Retry) {
            m_queue.insert(m_queue.begin(), batch.cbegin(), batch.cend());
            while (int(m_queue.size()) > m_options.maxQueueSize)
                m_queue.pop_front();
        }
        break;
    }
    m_flushing = false;
    Q_EMIT flushed(delivered);
}

QCoro::Task<HttpAnalyticsClient::Delivery> HttpAnalyticsClient::send(QList<QJsonObject> batch)
{
    if (!m_network)
        co_return Delivery::Retry;
    QJsonArray events;
    for (const QJsonObject &event : batch)
        events.append(event);
    const QJsonObject body{{QStringLiteral("api_key"), m_options.apiKey},
                           {QStringLiteral("batch"), events}};
    QNetworkRequest request(batchUrl(m_options.host));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(10'000);
    NetworkReplyPtr reply(m_network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    co_await reply.get();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 200 && status < 300)
        co_return Delivery::Delivered;
    if (status == 0 || status == 408 || status == 429 || status >= 500) {
        qCInfo(lcAnalytics) << "batch not delivered, kept for retry:" << status << reply->error();
        co_return Delivery::Retry;
    }
    qCWarning(lcAnalytics) << "batch refused by the analytics service:" << status;
    co_return Delivery::Rejected;
}

QCoro::Task<> HttpAnalyticsClient::flushLoop(CancelToken token)
{
    while (!token.isCancelled()) {
        const bool slept = co_await m_clock->sleep(m_options.flushInterval, token);
        if (!slept || token.isCancelled())
            co_return;
        co_await flush();
    }
}
