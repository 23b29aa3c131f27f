#include "ServiceFixture.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QTimer>

QByteArray HttpAnswer::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QJsonValue HttpAnswer::json() const
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isArray())
        return document.array();
    if (document.isObject())
        return document.object();
    return QJsonValue::Undefined;
}

ServiceFixture::ServiceFixture(ServiceOptions given)
    : options(std::move(given))
{
    if (options.dataDir.isEmpty())
        options.dataDir = dir.filePath(QStringLiteral("service"));
    if (options.passwordIterations == ServiceOptions().passwordIterations)
        options.passwordIterations = 1000;
    options.now = [this] { return clock.now(); };
    network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

ServiceFixture::~ServiceFixture()
{
    stop();
}

bool ServiceFixture::start()
{
    service = std::make_unique<LocalService>(options);
    const std::expected<void, QString> started = service->start();
    if (!started)
        error = started.error();
    return started.has_value();
}

void ServiceFixture::stop()
{
    service.reset();
}

HttpAnswer ServiceFixture::send(const QByteArray &method, const QByteArray &pathAndQuery, const QByteArray &body,
                                const HttpHeaders &headers, const QString &bearer,
                                bool withApiKey)
{
    QNetworkRequest request(QUrl::fromEncoded(url().toEncoded() + pathAndQuery));
    if (withApiKey)
        request.setRawHeader("apikey", anonKey().toLatin1());
    if (!bearer.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + bearer.toLatin1());
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply *reply = method == "HEAD" ? network.head(request) : network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20'000, &loop, &QEventLoop::quit); // a hung answer fails the test, not the run
    if (!reply->isFinished())
        loop.exec();
    HttpAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.headers = reply->rawHeaderPairs();
    answer.body = reply->readAll();
    reply->deleteLater();
    return answer;
}

HttpAnswer ServiceFixture::auth(const QByteArray &pathAndQuery, const QJsonObject &body,
                                const HttpHeaders &headers)
{
    HttpHeaders all{{"Content-Type", "application/json"}};
    all += headers;
    return send("POST", "/auth/v1" + pathAndQuery, QJsonDocument(body).toJson(QJsonDocument::Compact), all, anonKey());
}

ServiceFixture::Account ServiceFixture::signUp(const QString &email, const QString &password, const QString &username)
{
    QJsonObject data;
    if (!username.isEmpty())
        data.insert(QStringLiteral("username"), username);
    const HttpAnswer answer = auth("/signup", {{QStringLiteral("email"), email},
                                               {QStringLiteral("password"), password},
                                               {QStringLiteral("data"), data}});
    const QJsonObject session = answer.json().toObject();
    return Account{session.value(QLatin1String("user")).toObject().value(QLatin1String("id")).toString(), email,
                   session.value(QLatin1String("access_token")).toString(),
                   session.value(QLatin1String("refresh_token")).toString()};
}

HttpAnswer ServiceFixture::rest(const QByteArray &method, const QByteArray &pathAndQuery, const Account *account,
                                const QByteArray &body, const HttpHeaders &headers)
{
    HttpHeaders all;
    if (!body.isEmpty())
        all.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    all += headers;
    return send(method, "/rest/v1/" + pathAndQuery, body, all, account ? account->accessToken : anonKey());
}
