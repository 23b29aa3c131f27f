#include "PushEndpoint.h"

#include "NetworkReplyPtr.h"

#include <QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <initializer_list>
#include <utility>

namespace {

// The compact JSON text of one value.
QByteArray jsonText(const QJsonValue &value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// A JSON object whose members keep the order given (QJsonObject sorts them by name).
QByteArray orderedObject(std::initializer_list<std::pair<const char *, QByteArray>> members)
{
    QByteArray text("{");
    for (const auto &[name, value] : members) {
        if (text.size() > 1)
            text += ',';
        text += jsonText(QLatin1String(name)) + ':' + value;
    }
    return text + '}';
}

} // namespace

QByteArray PushEndpoint::Registration::encode() const
{
    const QByteArray subscriptionText = orderedObject({{"token", jsonText(subscription.token)},
                                                       {"environment", jsonText(subscription.environment)}});
    return orderedObject({{"device_id", jsonText(deviceID)},
                          {"device_secret", jsonText(deviceSecret)},
                          {"platform", jsonText(platform)},
                          {"subscription", subscriptionText},
                          {"utc_offset_minutes", QByteArray::number(utcOffsetMinutes)},
                          {"enable", jsonText(enable)}});
}

QByteArray PushEndpoint::Removal::encode() const
{
    return orderedObject({{"device_id", jsonText(deviceID)}, {"device_secret", jsonText(deviceSecret)}});
}

std::optional<PushEndpoint::Settings> PushEndpoint::Settings::decode(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    Settings settings;
    const QJsonValue endpoint = document.object().value(QLatin1String("endpoint"));
    if (endpoint.isUndefined() || endpoint.isNull())
        return settings;
    if (!endpoint.isObject())
        return std::nullopt;
    const QJsonValue growth = endpoint.toObject().value(QLatin1String("growth_enabled"));
    if (!growth.isBool())
        return std::nullopt;
    settings.endpoint = Endpoint{growth.toBool()};
    return settings;
}

PushEndpoint::PushEndpoint(const QUrl &webHost, QNetworkAccessManager *network)
    : m_network(network)
{
    m_url = webHost.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    m_url.setPath(QStringLiteral("/api/push"));
}

QUrl PushEndpoint::settingsUrl(const QString &deviceID) const
{
    QUrl url = m_url;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("device_id"), deviceID);
    url.setQuery(query);
    return url;
}

QNetworkRequest PushEndpoint::request(const QUrl &url) const
{
    QNetworkRequest request(url);
    request.setTransferTimeout(int(timeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

QCoro::Task<PushEndpoint::Outcome> PushEndpoint::sendRegistration(Registration registration, QString accessToken) const
{
    QNetworkRequest post = request(m_url);
    post.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
    post.setRawHeader("Content-Type", "application/json");
    const Reply reply = co_await send(post, QByteArray("POST"), registration.encode());
    co_return outcomeOf(reply);
}

QCoro::Task<std::optional<bool>> PushEndpoint::fetchSettings(QString deviceID, QString accessToken) const
{
    QNetworkRequest get = request(settingsUrl(deviceID));
    get.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
    const Reply reply = co_await send(get, QByteArray("GET"), QByteArray());
    if (!reply.answered || !reply.status || *reply.status < 200 || *reply.status > 299)
        co_return std::nullopt;
    const std::optional<Settings> settings = Settings::decode(reply.body);
    if (!settings)
        co_return std::nullopt;
    co_return settings->growthEnabled();
}

QCoro::Task<PushEndpoint::Outcome> PushEndpoint::sendRemoval(Removal removal) const
{
    QNetworkRequest remove = request(m_url);
    remove.setRawHeader("Content-Type", "application/json");
    const Reply reply = co_await send(remove, QByteArray("DELETE"), removal.encode());
    co_return outcomeOf(reply);
}

QCoro::Task<PushEndpoint::Reply> PushEndpoint::send(QNetworkRequest request, QByteArray method, QByteArray body) const
{
    if (!m_network)
        co_return Reply{};
    NetworkReplyPtr reply(method == "GET" ? m_network->get(request)
                                          : m_network->sendCustomRequest(request, method, body));
    co_await reply.get();
    Reply result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        result.answered = true;
        result.status = status.toInt();
        result.body = reply->readAll();
    } else {
        // No status: either nothing came back, or something that is not HTTP did.
        result.answered = reply->error() == QNetworkReply::NoError;
    }
    co_return result;
}

PushEndpoint::Outcome PushEndpoint::outcomeOf(const Reply &reply)
{
    if (!reply.answered)
        return Outcome::unreachable;
    return reply.status == 200 ? Outcome::success : Outcome::rejected;
}
