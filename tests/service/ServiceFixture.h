#pragma once

#include "LocalService.h"
#include "ManualClock.h"

#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <memory>

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// One HTTP answer of the service.
struct HttpAnswer
{
    int status = 0;
    HttpHeaders headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
    QJsonValue json() const;
};

// A local service on a temporary folder, on a manual clock, with a small HTTP client.
// Password hashing uses few rounds here so that tests sign up quickly; the default cost has
// a test of its own.
class ServiceFixture
{
public:
    struct Account
    {
        QString id; // as the service issued it (lower-case)
        QString email;
        QString accessToken;
        QString refreshToken;
    };

    explicit ServiceFixture(ServiceOptions options = {});
    ~ServiceFixture();

    // Starts the service; false (with the reason in `error`) when it did not start.
    bool start();
    void stop();

    QUrl url() const { return service->url(); }
    QString anonKey() const { return service->anonKey(); }

    // `pathAndQuery` is sent as written (already percent-encoded). The project key goes in
    // "apikey" unless `withApiKey` is false; `bearer` in "Authorization" when not empty.
    HttpAnswer send(const QByteArray &method, const QByteArray &pathAndQuery, const QByteArray &body = {},
                    const HttpHeaders &headers = {}, const QString &bearer = {},
                    bool withApiKey = true);
    // `method target` sent byte for byte over a socket of its own, so that paths reach the
    // service exactly as written (no client-side clean-up of "..").
    HttpAnswer sendRaw(const QByteArray &method, const QByteArray &target, const QByteArray &body = {},
                       const HttpHeaders &headers = {});
    // A storage request (/storage/v1/<pathAndQuery>) as `account` (anonymous when null).
    HttpAnswer storage(const QByteArray &method, const QByteArray &pathAndQuery, const Account *account,
                       const QByteArray &body = {}, const HttpHeaders &headers = {});
    // A JSON POST to /auth/v1/<path> with the anon key.
    HttpAnswer auth(const QByteArray &pathAndQuery, const QJsonObject &body,
                    const HttpHeaders &headers = {});
    Account signUp(const QString &email, const QString &password = QStringLiteral("secret-pass"),
                   const QString &username = {});
    // A fresh session of an existing account (password grant).
    Account signIn(const QString &email, const QString &password = QStringLiteral("secret-pass"));
    // A table request as `account` (anonymous when null).
    HttpAnswer rest(const QByteArray &method, const QByteArray &pathAndQuery, const Account *account,
                    const QByteArray &body = {}, const HttpHeaders &headers = {});
    // Every stored row of `tables` as text, read straight from the database, to compare before
    // and after an attempt.
    QByteArray storedRows(const QStringList &tables);

    ManualClock clock;
    QTemporaryDir dir;
    ServiceOptions options;
    std::unique_ptr<LocalService> service;
    QNetworkAccessManager network;
    QString error;
};
