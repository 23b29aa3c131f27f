// The accounts API of the local service: sign-up and the three grants, refresh rotation and
// reuse, expiry, logout scopes, user updates and the browser sign-in page.

#include "FilePermissions.h"
#include "JsonAssert.h"
#include "PasswordHasher.h"
#include "ServiceDatabase.h"
#include "ServiceFixture.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QNetworkReply>
#include <QThreadPool>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>
#include <QUrlQuery>

namespace {

const HttpHeaders currentApi{{"X-Supabase-Api-Version", "2024-01-01"}};
constexpr auto verifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk-verifier-of-the-test-sign-in";

QJsonObject credentials(const QString &email, const QString &password)
{
    return {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
}

QByteArray challengeOf(const QByteArray &code)
{
    return QCryptographicHash::hash(code, QCryptographicHash::Sha256)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray formBody(const QList<QPair<QString, QString>> &fields)
{
    QUrlQuery query;
    for (const auto &[key, value] : fields)
        query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return query.toString(QUrl::FullyEncoded).toLatin1();
}

QString flowIdIn(const QByteArray &page)
{
    static const QRegularExpression field(QStringLiteral("name=\"flow_id\" value=\"([^\"]+)\""));
    return field.match(QString::fromUtf8(page)).captured(1);
}

QByteArray authorizePath(const QByteArray &provider, const QByteArray &redirect = "vorla%3A%2F%2Fauth-callback")
{
    return "/auth/v1/authorize?provider=" + provider + "&redirect_to=" + redirect + "&code_challenge="
           + challengeOf(verifier) + "&code_challenge_method=s256";
}

} // namespace

class TestServiceAuth : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ServiceFixture>();
        QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
    }
    void cleanup() { m_fixture.reset(); }

    // Which sign-in providers there are, in the form hosted backends answer it: the e-mail
    // address only, so the app shows no Google or Apple buttons.
    void settingsNameTheProviders()
    {
        const HttpAnswer answer = m_fixture->send("GET", "/auth/v1/settings", {}, currentApi);
        QCOMPARE(answer.status, 200);
        VORLA_COMPARE_JSON(answer.json().toObject(),
                           (QJsonObject{{"external", QJsonObject{{"anonymous_users", false}, {"apple", false},
                                                                 {"email", true}, {"google", false}, {"phone", false}}},
                                        {"disable_signup", false},
                                        {"mailer_autoconfirm", true},
                                        {"phone_autoconfirm", false},
                                        {"sms_provider", ""},
                                        {"saml_enabled", false}}));
        QCOMPARE(m_fixture->send("GET", "/auth/v1/settings", {}, currentApi, {}, false).status, 401);
    }

    void signUpGivesASessionAndAProfile()
    {
        const HttpAnswer answer = m_fixture->auth("/signup", {{"email", " Ann@Example.com "},
                                                              {"password", "secret-pass"},
                                                              {"data", QJsonObject{{"username", "Vorlar-Abc"}, {"signup_platform", "macos"}}}});
        QCOMPARE(answer.status, 200);
        const QJsonObject session = answer.json().toObject();
        QCOMPARE(session.value("token_type").toString(), QStringLiteral("bearer"));
        QCOMPARE(session.value("expires_in").toInt(), 3600);
        QCOMPARE(session.value("expires_at").toInteger(), m_fixture->clock.now().toSecsSinceEpoch() + 3600);
        QVERIFY(!session.value("refresh_token").toString().isEmpty());
        const QJsonObject user = session.value("user").toObject();
        QCOMPARE(user.value("email").toString(), QStringLiteral("ann@example.com"));
        QCOMPARE(user.value("created_at").toString(), QStringLiteral("2026-01-01T12:00:00Z"));
        QCOMPARE(user.value("user_metadata").toObject().value("signup_platform").toString(), QStringLiteral("macos"));
        QVERIFY(!user.value("email_confirmed_at").isNull());

        ServiceFixture::Account ann{user.value("id").toString(), "ann@example.com", session.value("access_token").toString(), {}};
        const HttpAnswer profile = m_fixture->rest("GET", "profiles?select=id,username,display_name,is_profile_public", &ann, {},
                                                   {{"Accept", "application/vnd.pgrst.object+json"}});
        QCOMPARE(profile.status, 200);
        QCOMPARE(profile.json(), QJsonValue(QJsonObject{{"id", ann.id}, {"username", "vorlar-abc"},
                                                        {"display_name", QJsonValue::Null}, {"is_profile_public", false}}));
    }

    void takenUsernameFallsBackToATemporaryOne()
    {
        m_fixture->signUp(QStringLiteral("ann@example.com"), QStringLiteral("secret-pass"), QStringLiteral("ann"));
        const ServiceFixture::Account other = m_fixture->signUp(QStringLiteral("bob@example.com"), QStringLiteral("secret-pass"),
                                                                QStringLiteral("ANN"));
        const QString username = m_fixture->rest("GET", "profiles?select=username&id=eq." + other.id.toLatin1(), &other)
                                     .json().toArray().first().toObject().value("username").toString();
        QVERIFY2(QRegularExpression(QStringLiteral("^vorlar-[0-9a-f]{12}$")).match(username).hasMatch(), qPrintable(username));
    }

    void refusesBadSignUps_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");

        QTest::newRow("registered e-mail") << credentials("ANN@example.com", "another-pass") << 422 << "user_already_exists";
        QTest::newRow("short password") << credentials("new@example.com", "12345") << 422 << "weak_password";
        QTest::newRow("not an e-mail") << credentials("new-at-example.com", "secret-pass") << 400 << "email_address_invalid";
        QTest::newRow("no e-mail") << QJsonObject{{"password", "secret-pass"}} << 400 << "email_address_invalid";
    }
    void refusesBadSignUps()
    {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        m_fixture->signUp(QStringLiteral("ann@example.com"));
        const HttpAnswer current = m_fixture->auth("/signup", body, currentApi);
        QCOMPARE(current.status, status);
        QCOMPARE(current.json().toObject().value("code").toString(), code);
        QVERIFY(!current.json().toObject().value("msg").toString().isEmpty());
        // Clients without the API version get the older form.
        const HttpAnswer older = m_fixture->auth("/signup", body);
        QCOMPARE(older.json().toObject().value("code").toInt(), status);
        QCOMPARE(older.json().toObject().value("error_code").toString(), code);
    }

    void passwordGrant()
    {
        m_fixture->signUp(QStringLiteral("ann@example.com"), QStringLiteral("secret-pass"));
        const HttpAnswer ok = m_fixture->auth("/token?grant_type=password", credentials("Ann@example.com", "secret-pass"));
        QCOMPARE(ok.status, 200);
        QVERIFY(!ok.json().toObject().value("access_token").toString().isEmpty());
        for (const QJsonObject &wrong : {credentials("ann@example.com", "wrong-pass"), credentials("nobody@example.com", "secret-pass")}) {
            const HttpAnswer refused = m_fixture->auth("/token?grant_type=password", wrong, currentApi);
            QCOMPARE(refused.status, 400);
            QCOMPARE(refused.json(), QJsonValue(QJsonObject{{"code", "invalid_credentials"}, {"msg", "Invalid login credentials"}}));
        }
        // The password is kept only as a salted hash.
        QSqlQuery query(m_fixture->service->database().connection());
        QVERIFY(query.exec(QStringLiteral("SELECT password_hash FROM auth_users")) && query.next());
        QVERIFY(!query.value(0).toString().contains(QStringLiteral("secret-pass")));
        QVERIFY(PasswordHasher::verify(QStringLiteral("secret-pass"), query.value(0).toString()));
    }

    void defaultPasswordHashIsSlow()
    {
        QVERIFY(ServiceOptions().passwordIterations >= 210'000);
        const QString stored = PasswordHasher::hash(QStringLiteral("secret-pass"), ServiceOptions().passwordIterations);
        QCOMPARE(PasswordHasher::roundsOf(stored), ServiceOptions().passwordIterations);
        QVERIFY(PasswordHasher::verify(QStringLiteral("secret-pass"), stored));
        QVERIFY(!PasswordHasher::verify(QStringLiteral("secret-pasS"), stored));
        QVERIFY(!PasswordHasher::verify(QStringLiteral("secret-pass"), QStringLiteral("secret-pass")));
    }

    void refreshRotatesAndReuseEndsTheSession()
    {
        const ServiceFixture::Account ann = m_fixture->signUp(QStringLiteral("ann@example.com"));
        const HttpAnswer first = m_fixture->auth("/token?grant_type=refresh_token", {{"refresh_token", ann.refreshToken}});
        QCOMPARE(first.status, 200);
        const QString rotated = first.json().toObject().value("refresh_token").toString();
        const QString access = first.json().toObject().value("access_token").toString();
        QVERIFY(rotated != ann.refreshToken);
        ServiceFixture::Account refreshed = ann;
        refreshed.accessToken = access;
        QCOMPARE(m_fixture->rest("GET", "samples?select=id", &refreshed).status, 200);

        // The spent token comes back: the whole session ends, the new tokens with it.
        const HttpAnswer reuse = m_fixture->auth("/token?grant_type=refresh_token", {{"refresh_token", ann.refreshToken}}, currentApi);
        QCOMPARE(reuse.status, 400);
        QCOMPARE(reuse.json().toObject().value("code").toString(), QStringLiteral("refresh_token_already_used"));
        const HttpAnswer afterReuse = m_fixture->auth("/token?grant_type=refresh_token", {{"refresh_token", rotated}}, currentApi);
        QCOMPARE(afterReuse.json().toObject().value("code").toString(), QStringLiteral("refresh_token_not_found"));
        QCOMPARE(m_fixture->rest("GET", "samples?select=id", &refreshed).status, 401);
        QCOMPARE(m_fixture->auth("/token?grant_type=refresh_token", {{"refresh_token", "made-up"}}).status, 400);
    }

    void expiredAccessTokenIsRefused()
    {
        const ServiceFixture::Account ann = m_fixture->signUp(QStringLiteral("ann@example.com"));
        m_fixture->clock.advance(3599'000);
        QCOMPARE(m_fixture->rest("GET", "samples?select=id", &ann).status, 200);
        m_fixture->clock.advance(1'000);
        const HttpAnswer expired = m_fixture->rest("GET", "samples?select=id", &ann);
        QCOMPARE(expired.status, 401);
        QCOMPARE(expired.json().toObject().value("code").toString(), QStringLiteral("PGRST303"));
        QCOMPARE(m_fixture->send("GET", "/auth/v1/user", {}, currentApi, ann.accessToken).status, 403);
        // A refresh gives a working token again.
        const HttpAnswer refreshed = m_fixture->auth("/token?grant_type=refresh_token", {{"refresh_token", ann.refreshToken}});
        ServiceFixture::Account again = ann;
        again.accessToken = refreshed.json().toObject().value("access_token").toString();
        QCOMPARE(m_fixture->rest("GET", "samples?select=id", &again).status, 200);
    }

    void refusesForgedTokensAndMissingKeys()
    {
        ServiceFixture::Account ann = m_fixture->signUp(QStringLiteral("ann@example.com"));
        QCOMPARE(m_fixture->send("GET", "/rest/v1/samples?select=id", {}, {}, ann.accessToken, false).status, 401);
        QCOMPARE(m_fixture->send("GET", "/rest/v1/samples?select=id", {}, {{"apikey", "not-the-key"}}, ann.accessToken, false).status, 401);
        QCOMPARE(m_fixture->send("POST", "/auth/v1/signup", "{}", {}, {}, false).status, 401);
        // A token whose payload was changed no longer matches its signature.
        QList<QByteArray> parts = ann.accessToken.toLatin1().split('.');
        QJsonObject claims = QJsonDocument::fromJson(QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding)).object();
        claims.insert("sub", "7f000000-0000-4000-8000-000000000009");
        parts[1] = QJsonDocument(claims).toJson(QJsonDocument::Compact).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        ann.accessToken = QString::fromLatin1(parts.join('.'));
        const HttpAnswer forged = m_fixture->rest("GET", "samples?select=id", &ann);
        QCOMPARE(forged.status, 401);
        QCOMPARE(forged.json().toObject().value("code").toString(), QStringLiteral("PGRST301"));
        // So does one that names no algorithm.
        ann.accessToken = QStringLiteral("eyJhbGciOiJub25lIn0.") + QString::fromLatin1(parts[1]) + QStringLiteral(".");
        QCOMPARE(m_fixture->rest("GET", "samples?select=id", &ann).status, 401);
    }

    void logoutScopes_data()
    {
        QTest::addColumn<QByteArray>("scope");
        QTest::addColumn<bool>("thisSessionWorks");
        QTest::addColumn<bool>("otherSessionWorks");

        QTest::newRow("default") << QByteArray() << false << true;
        QTest::newRow("local") << QByteArray("?scope=local") << false << true;
        QTest::newRow("global") << QByteArray("?scope=global") << false << false;
        QTest::newRow("others") << QByteArray("?scope=others") << true << false;
    }
    void logoutScopes()
    {
        QFETCH(QByteArray, scope);
        QFETCH(bool, thisSessionWorks);
        QFETCH(bool, otherSessionWorks);
        const ServiceFixture::Account ann = m_fixture->signUp(QStringLiteral("ann@example.com"));
        const HttpAnswer second = m_fixture->auth("/token?grant_type=password", credentials("ann@example.com", "secret-pass"));
        ServiceFixture::Account other = ann;
        other.accessToken = second.json().toObject().value("access_token").toString();
        QCOMPARE(m_fixture->send("POST", "/auth/v1/logout" + scope, {}, {}, ann.accessToken).status, 204);
        QCOMPARE(m_fixture->rest("GET", "samples?select=id", &ann).status, thisSessionWorks ? 200 : 401);
        QCOMPARE(m_fixture->rest("GET", "samples?select=id", &other).status, otherSessionWorks ? 200 : 401);
        if (!thisSessionWorks) // the session's refresh token went with it
            QCOMPARE(m_fixture->auth("/token?grant_type=refresh_token", {{"refresh_token", ann.refreshToken}}).status, 400);
    }

    void readsAndUpdatesTheUser()
    {
        const ServiceFixture::Account ann = m_fixture->signUp(QStringLiteral("ann@example.com"), QStringLiteral("secret-pass"));
        m_fixture->signUp(QStringLiteral("bob@example.com"));
        const auto put = [this, &ann](const QJsonObject &body) {
            return m_fixture->send("PUT", "/auth/v1/user", QJsonDocument(body).toJson(),
                                   {{"Content-Type", "application/json"}, {"X-Supabase-Api-Version", "2024-01-01"}}, ann.accessToken);
        };
        const HttpAnswer user = m_fixture->send("GET", "/auth/v1/user", {}, {}, ann.accessToken);
        QCOMPARE(user.status, 200);
        QCOMPARE(user.json().toObject().value("id").toString(), ann.id);

        const HttpAnswer metadata = put({{"data", QJsonObject{{"theme", "dark"}, {"email_verified", QJsonValue::Null}}}});
        QCOMPARE(metadata.status, 200);
        const QJsonObject meta = metadata.json().toObject().value("user_metadata").toObject();
        QCOMPARE(meta.value("theme").toString(), QStringLiteral("dark"));
        QVERIFY(!meta.contains("email_verified"));
        QCOMPARE(meta.value("email").toString(), QStringLiteral("ann@example.com"));

        QCOMPARE(put({{"email", "bob@example.com"}}).json().toObject().value("code").toString(), QStringLiteral("email_exists"));
        QCOMPARE(put({{"email", "ann@new.example"}}).json().toObject().value("email").toString(), QStringLiteral("ann@new.example"));
        QCOMPARE(put({{"password", "secret-pass"}}).json().toObject().value("code").toString(), QStringLiteral("same_password"));
        QCOMPARE(put({{"password", "123"}}).json().toObject().value("code").toString(), QStringLiteral("weak_password"));
        QCOMPARE(put({{"password", "fresh-pass"}}).status, 200);
        QCOMPARE(m_fixture->auth("/token?grant_type=password", credentials("ann@new.example", "fresh-pass")).status, 200);
        QCOMPARE(m_fixture->auth("/token?grant_type=password", credentials("ann@new.example", "secret-pass")).status, 400);
        // Without a user's token there is no user.
        QCOMPARE(m_fixture->send("GET", "/auth/v1/user", {}, {}, {}).status, 401);
        QCOMPARE(m_fixture->send("GET", "/auth/v1/user", {}, {}, m_fixture->anonKey()).status, 403);
    }

    void browserSignInWithThePage()
    {
        m_fixture->signUp(QStringLiteral("ann@example.com"), QStringLiteral("secret-pass"));
        // The browser has no project key.
        const HttpAnswer page = m_fixture->send("GET", authorizePath("email"), {}, {}, {}, false);
        QCOMPARE(page.status, 200);
        QVERIFY(page.header("Content-Type").startsWith("text/html"));
        QCOMPARE(page.header("X-Frame-Options"), QByteArray("DENY"));
        const QString flow = flowIdIn(page.body);
        QVERIFY(!flow.isEmpty());
        const HttpHeaders form{{"Content-Type", "application/x-www-form-urlencoded"}};

        const HttpAnswer wrong = m_fixture->send("POST", "/auth/v1/local/sign-in",
                                                 formBody({{"flow_id", flow}, {"email", "ann@example.com"}, {"password", "nope-nope"}}),
                                                 form, {}, false);
        QCOMPARE(wrong.status, 401);
        QVERIFY(wrong.body.contains("Invalid login credentials"));
        QCOMPARE(flowIdIn(wrong.body), flow);

        const HttpAnswer signedIn = m_fixture->send("POST", "/auth/v1/local/sign-in",
                                                    formBody({{"flow_id", flow}, {"email", "ann@example.com"}, {"password", "secret-pass"}}),
                                                    form, {}, false);
        QCOMPARE(signedIn.status, 303);
        const QUrl callback(QString::fromLatin1(signedIn.header("Location")));
        QCOMPARE(callback.scheme(), QStringLiteral("vorla"));
        QCOMPARE(callback.host(), QStringLiteral("auth-callback"));
        const QString code = QUrlQuery(callback).queryItemValue(QStringLiteral("code"));
        QVERIFY(!code.isEmpty());
        // The same sign-in cannot hand out a second code.
        QCOMPARE(m_fixture->send("POST", "/auth/v1/local/sign-in",
                                 formBody({{"flow_id", flow}, {"email", "ann@example.com"}, {"password", "secret-pass"}}), form, {}, false)
                     .status,
                 400);

        const HttpAnswer session = m_fixture->auth("/token?grant_type=pkce", {{"auth_code", code}, {"code_verifier", verifier}});
        QCOMPARE(session.status, 200);
        QCOMPARE(session.json().toObject().value("user").toObject().value("email").toString(), QStringLiteral("ann@example.com"));
        // A code works once.
        const HttpAnswer again = m_fixture->auth("/token?grant_type=pkce", {{"auth_code", code}, {"code_verifier", verifier}}, currentApi);
        QCOMPARE(again.status, 404);
        QCOMPARE(again.json().toObject().value("code").toString(), QStringLiteral("flow_state_not_found"));
    }

    void browserSignInChecksTheVerifierAndTime()
    {
        m_fixture->signUp(QStringLiteral("ann@example.com"), QStringLiteral("secret-pass"));
        const HttpHeaders form{{"Content-Type", "application/x-www-form-urlencoded"}};
        const auto codeFor = [&] {
            const QString flow = flowIdIn(m_fixture->send("GET", authorizePath("email"), {}, {}, {}, false).body);
            const HttpAnswer signedIn = m_fixture->send("POST", "/auth/v1/local/sign-in",
                                                        formBody({{"flow_id", flow}, {"email", "ann@example.com"}, {"password", "secret-pass"}}),
                                                        form, {}, false);
            return QUrlQuery(QUrl(QString::fromLatin1(signedIn.header("Location")))).queryItemValue(QStringLiteral("code"));
        };
        const QString code = codeFor();
        const HttpAnswer mismatch = m_fixture->auth("/token?grant_type=pkce", {{"auth_code", code}, {"code_verifier", "another-verifier"}}, currentApi);
        QCOMPARE(mismatch.status, 400);
        QCOMPARE(mismatch.json().toObject().value("code").toString(), QStringLiteral("bad_code_verifier"));
        // The failed try spent the code.
        QCOMPARE(m_fixture->auth("/token?grant_type=pkce", {{"auth_code", code}, {"code_verifier", verifier}}).status, 404);

        const QString late = codeFor();
        m_fixture->clock.advance(301'000);
        QCOMPARE(m_fixture->auth("/token?grant_type=pkce", {{"auth_code", late}, {"code_verifier", verifier}}, currentApi)
                     .json().toObject().value("code").toString(),
                 QStringLiteral("flow_state_expired"));

        const QString flow = flowIdIn(m_fixture->send("GET", authorizePath("email"), {}, {}, {}, false).body);
        m_fixture->clock.advance(601'000);
        const HttpAnswer stale = m_fixture->send("POST", "/auth/v1/local/sign-in",
                                                 formBody({{"flow_id", flow}, {"email", "ann@example.com"}, {"password", "secret-pass"}}),
                                                 form, {}, false);
        QCOMPARE(stale.status, 400);
        QVERIFY(stale.body.contains("This sign-in has expired"));
        QVERIFY(stale.header("Location").isEmpty());
    }

    void browserSignInRefusals()
    {
        // Providers the service does not have send the browser back with the error.
        const HttpAnswer google = m_fixture->send("GET", authorizePath("google") + "&prompt=select_account", {}, {}, {}, false);
        QCOMPARE(google.status, 302);
        const QUrl back(QString::fromLatin1(google.header("Location")));
        QCOMPARE(back.toString(QUrl::RemoveQuery), QStringLiteral("vorla://auth-callback"));
        const QUrlQuery query(back);
        QCOMPARE(query.queryItemValue(QStringLiteral("error")), QStringLiteral("invalid_request"));
        QCOMPARE(query.queryItemValue(QStringLiteral("error_code")), QStringLiteral("provider_disabled"));
        QVERIFY(!query.hasQueryItem(QStringLiteral("code")));
        // A return address outside the allowed list is never redirected to.
        const HttpAnswer elsewhere = m_fixture->send("GET", authorizePath("email", "https%3A%2F%2Fevil.example%2F"), {}, {}, {}, false);
        QCOMPARE(elsewhere.status, 400);
        QVERIFY(elsewhere.header("Location").isEmpty());
        // Without a PKCE challenge there is no sign-in.
        const HttpAnswer noChallenge = m_fixture->send("GET", "/auth/v1/authorize?provider=email&redirect_to=vorla%3A%2F%2Fauth-callback", {}, {}, {}, false);
        QCOMPARE(noChallenge.status, 302);
        QCOMPARE(QUrlQuery(QUrl(QString::fromLatin1(noChallenge.header("Location")))).queryItemValue(QStringLiteral("error_code")),
                 QStringLiteral("validation_failed"));
    }

    void stopsWithASignInUnderWay()
    {
        // A slow hash keeps the sign-up's work running while the service goes away.
        ServiceOptions options;
        options.passwordIterations = 1'000'000;
        ServiceFixture slow(options);
        QVERIFY(slow.start());
        QNetworkRequest request(QUrl(slow.url().toString() + QStringLiteral("/auth/v1/signup")));
        request.setRawHeader("apikey", slow.anonKey().toLatin1());
        request.setRawHeader("Content-Type", "application/json");
        QNetworkReply *reply = slow.network.post(request, QJsonDocument(credentials("ann@example.com", "secret-pass")).toJson());
        QTRY_VERIFY(QThreadPool::globalInstance()->activeThreadCount() > 0);
        slow.stop();
        QTRY_VERIFY(reply->isFinished());
        QVERIFY(reply->error() != QNetworkReply::NoError);
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        delete reply;
    }

private:
    std::unique_ptr<ServiceFixture> m_fixture;
};

QTEST_GUILESS_MAIN(TestServiceAuth)
#include "tst_serviceauth.moc"
