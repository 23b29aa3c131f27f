#include "AppStoreApp.h"

#include "NetworkReplyPtr.h"
#include "ServiceEndpoints.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QUrlQuery>

namespace {

// Error texts from the service are cut to this many characters before they are shown.
constexpr qsizetype maxServiceMessageLength = 300;

struct Answer
{
    bool cancelled = false;
    bool answered = false;     // false: no HTTP answer came (no connection, time-out)
    std::optional<int> status; // the HTTP status
    QByteArray body;
};

std::optional<QString> requiredText(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<AppStoreApp> decodeApp(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QLatin1String("id"));
    // Ids are whole numbers; JSON brings them as doubles.
    if (!id.isDouble() || id.toDouble() != double(qint64(id.toDouble())))
        return std::nullopt;
    const auto name = requiredText(object, QLatin1String("name"));
    const auto publisher = requiredText(object, QLatin1String("publisher"));
    const auto url = requiredText(object, QLatin1String("url"));
    if (!name || !publisher || !url)
        return std::nullopt;
    AppStoreApp app{qint64(id.toDouble()), *name, *publisher, *url, std::nullopt};
    const QJsonValue icon = object.value(QLatin1String("icon"));
    if (icon.isString())
        app.icon = icon.toString();
    else if (!icon.isUndefined() && !icon.isNull())
        return std::nullopt;
    return app;
}

QCoro::Task<Answer> get(QUrl url, AppStoreApp::Source source, CancelToken cancel)
{
    if (!source.network)
        co_return Answer{};
    QNetworkRequest request(url);
    request.setTransferTimeout(int(source.timeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    NetworkReplyPtr reply(source.network->get(request));
    ReplyEnd end{reply.get(), cancel.state()};
    const bool finished = co_await end;
    Answer answer;
    if (!finished || cancel.isCancelled()) {
        answer.cancelled = true;
        co_return answer;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Errors below 200 are the network's and the proxy's (a lost connection, an answer cut
    // short, a time-out): no answer. Above, the server answered with an error status.
    const int error = int(reply->error());
    if (status.isValid() && (error == 0 || error >= 200)) {
        answer.answered = true;
        answer.status = status.toInt();
        answer.body = reply->readAll();
    }
    co_return answer;
}

QString serviceMessage(const QByteArray &body)
{
    const QJsonValue error = QJsonDocument::fromJson(body).object().value(QLatin1String("error"));
    const QString text = error.isString() ? error.toString().trimmed() : QString();
    return text.isEmpty() ? AppStoreSearchFailure::unavailableMessage() : text.left(maxServiceMessageLength);
}

} // namespace

QString AppStoreSearchFailure::unavailableMessage()
{
    return QStringLiteral("Search unavailable. Paste a link instead.");
}

AppStoreApp::Source AppStoreApp::Source::standard()
{
    static QPointer<QNetworkAccessManager> shared;
    if (!shared)
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    return Source{ServiceEndpoints::current().webHost, shared};
}

QUrl AppStoreApp::iconURL() const
{
    if (!icon)
        return {};
    const QUrl address(*icon, QUrl::StrictMode);
    if (!address.isValid() || address.scheme() != QLatin1String("https") || address.host().isEmpty())
        return {};
    return address;
}

std::optional<QList<AppStoreApp>> AppStoreApp::decodeResults(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonValue results = document.object().value(QLatin1String("results"));
    QList<AppStoreApp> apps;
    if (results.isUndefined() || results.isNull())
        return apps;
    if (!results.isArray())
        return std::nullopt;
    for (const QJsonValue &value : results.toArray()) {
        std::optional<AppStoreApp> app = decodeApp(value);
        if (!app)
            return std::nullopt;
        apps.append(std::move(*app));
    }
    return apps;
}

QUrl AppStoreApp::searchURL(const QUrl &webHost, const QString &key, const QString &value)
{
    if (!webHost.isValid() || webHost.host().isEmpty()
        || (webHost.scheme() != QLatin1String("https") && webHost.scheme() != QLatin1String("http")))
        return {};
    QUrl url = webHost.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo | QUrl::RemovePath);
    url.setPath(QStringLiteral("/api/apps/search"));
    QUrlQuery query;
    // The value travels as one query item, whatever characters it holds.
    QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(value));
    query.addQueryItem(key, encoded);
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

QCoro::Task<AppStoreSearchResult> AppStoreApp::search(QString text, Source source, CancelToken cancel)
{
    const QUrl url = searchURL(source.webHost, QStringLiteral("q"), text);
    if (url.isEmpty())
        co_return QList<AppStoreApp>();
    QCoro::Task<Answer> sending = get(url, source, cancel);
    const Answer answer = co_await std::move(sending);
    if (answer.cancelled)
        co_return std::unexpected(AppStoreSearchFailure{AppStoreSearchFailure::Kind::cancelled, QString()});
    if (!answer.answered)
        co_return std::unexpected(AppStoreSearchFailure{AppStoreSearchFailure::Kind::transport,
                                                        QStringLiteral("Could not connect to the server.")});
    if (answer.status != 200)
        co_return std::unexpected(AppStoreSearchFailure{AppStoreSearchFailure::Kind::refused, serviceMessage(answer.body)});
    std::optional<QList<AppStoreApp>> apps = decodeResults(answer.body);
    if (!apps)
        co_return std::unexpected(AppStoreSearchFailure{
            AppStoreSearchFailure::Kind::decoding,
            QStringLiteral("The data couldn’t be read because it isn’t in the correct format.")});
    co_return *apps;
}

QCoro::Task<std::optional<AppStoreApp>> AppStoreApp::lookup(QString appID, Source source)
{
    const QUrl url = searchURL(source.webHost, QStringLiteral("id"), appID);
    if (url.isEmpty())
        co_return std::nullopt;
    QCoro::Task<Answer> sending = get(url, source, CancelToken());
    const Answer answer = co_await std::move(sending);
    if (!answer.answered)
        co_return std::nullopt;
    const std::optional<QList<AppStoreApp>> apps = decodeResults(answer.body);
    if (!apps || apps->isEmpty())
        co_return std::nullopt;
    AppStoreApp first = apps->first();
    co_return first;
}
