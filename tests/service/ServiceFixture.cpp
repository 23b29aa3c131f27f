#include "ServiceFixture.h"

#include "ServiceDatabase.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpSocket>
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

ServiceFixture::Account ServiceFixture::signIn(const QString &email, const QString &password)
{
    const HttpAnswer answer = auth("/token?grant_type=password", {{QStringLiteral("email"), email},
                                                                  {QStringLiteral("password"), password}});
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

HttpAnswer ServiceFixture::sendRaw(const QByteArray &method, const QByteArray &target, const QByteArray &body,
                                   const HttpHeaders &headers)
{
    QTcpSocket socket;
    socket.connectToHost(url().host(), quint16(url().port()));
    QByteArray request = method + ' ' + target + " HTTP/1.1\r\nHost: " + url().host().toLatin1() + "\r\nConnection: close\r\n";
    for (const auto &[name, value] : headers)
        request += name + ": " + value + "\r\n";
    request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    QByteArray received;
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        received += socket.readAll();
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = received.left(end).toLower();
        const qsizetype at = head.indexOf("content-length:");
        const qint64 length = at < 0 ? 0 : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
        if (received.size() >= end + 4 + length)
            loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(20'000, &loop, &QEventLoop::quit);
    loop.exec();
    HttpAnswer answer;
    const qsizetype end = received.indexOf("\r\n\r\n");
    if (end < 0)
        return answer;
    const QList<QByteArray> lines = received.left(end).split('\n');
    answer.status = lines.value(0).split(' ').value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            answer.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    answer.body = received.mid(end + 4);
    return answer;
}

HttpAnswer ServiceFixture::storage(const QByteArray &method, const QByteArray &pathAndQuery, const Account *account,
                                   const QByteArray &body, const HttpHeaders &headers)
{
    return send(method, "/storage/v1/" + pathAndQuery, body, headers, account ? account->accessToken : anonKey());
}

QByteArray ServiceFixture::storedRows(const QStringList &tables)
{
    QByteArray all;
    for (const QString &table : tables) {
        QSqlQuery query(service->database().connection());
        if (!query.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table)))
            return "cannot read " + table.toUtf8();
        while (query.next()) {
            for (int i = 0; i < query.record().count(); ++i)
                all += query.value(i).toString().toUtf8() + '|';
            all += '\n';
        }
    }
    return all;
}
