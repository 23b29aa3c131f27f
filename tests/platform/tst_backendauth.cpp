#include "BackendTestClient.h"
#include "JsonAssert.h"
#include "ManualClock.h"
#include "WarningGuard.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QTest>

namespace {

const QString sessionKey = QStringLiteral("supabase.auth.token");
const QString verifierKey = QStringLiteral("supabase.auth.token-code-verifier");

QJsonObject userJson(const QString &id = QStringLiteral("11111111-AAAA-BBBB-CCCC-222222222222"))
{
    return {{"id", id}, {"email", "ann@example.com"}, {"created_at", "2025-05-01T10:00:00Z"},
            {"user_metadata", QJsonObject{{"signup_platform", "macos"}}}};
}

QJsonObject tokenAnswer(const QString &access, const QString &refresh, qint64 expiresIn = 3600)
{
    return {{"access_token", access}, {"token_type", "bearer"}, {"expires_in", expiresIn},
            {"refresh_token", refresh}, {"user", userJson()}};
}

// A session as the client stores it, expiring `expiresInSeconds` after the clock's now.
QByteArray storedSession(const ManualClock &clock, const QString &access, const QString &refresh,
                         qint64 expiresInSeconds)
{
    QJsonObject s = tokenAnswer(access, refresh);
    s.insert("expires_at", clock.now().toSecsSinceEpoch() + expiresInSeconds);
    return QJsonDocument(s).toJson(QJsonDocument::Compact);
}

struct AuthFixture
{
    explicit AuthFixture(const QByteArray &stored = {}, bool autoRefresh = false)
    {
        BackendOptions options;
        options.clock = &clock;
        options.autoRefreshToken = autoRefresh;
        storage = std::make_shared<MemorySessionStorage>();
        if (!stored.isEmpty())
            storage->values.insert(sessionKey, stored);
        ServiceEndpoints endpoints;
        endpoints.backendProjectURL = fake.url();
        endpoints.backendAnonKey = testAnonKey;
        client = std::make_unique<BackendClient>(endpoints, storage, options);
    }
    AuthClient *auth() const { return client->auth(); }

    ManualClock clock;
    FakeBackend fake;
    std::shared_ptr<MemorySessionStorage> storage;
    std::unique_ptr<BackendClient> client;
};

void verifyAuthHeaders(const RecordedRequest &r, const QByteArray &bearer)
{
    QCOMPARE(r.header("apikey"), QByteArray(testAnonKey));
    QCOMPARE(r.header("Authorization"), "Bearer " + bearer);
    QCOMPARE(r.header("X-Supabase-Api-Version"), QByteArray("2024-01-01"));
}

// The S256 challenge of the verifier the client keeps for the code exchange.
QString storedChallenge(const MemorySessionStorage &storage)
{
    const QByteArray verifier = storage.values.value(verifierKey);
    return QString::fromLatin1(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QStringList eventNames(AuthEventStream &stream)
{
    QStringList names;
    while (stream.pending() > 0) {
        const auto change = await(stream.next());
        names.append(wireName(change->event) + (change->session ? ":" + change->session->accessToken : QString()));
    }
    return names;
}

} // namespace

class TestBackendAuth : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void passwordSignInStoresTheSession()
    {
        AuthFixture f;
        f.fake.on("POST", "/auth/v1/token", ScriptedResponse::json(tokenAnswer("access-1", "refresh-1")));
        const auto stream = f.auth()->authStateChanges();
        const AuthResult result = await(f.auth()->signIn("ann@example.com", "pw\"&x"));
        QVERIFY(result.has_value());
        QCOMPARE(result->accessToken, "access-1");
        QCOMPARE(result->expiresAt, f.clock.now().toSecsSinceEpoch() + 3600);
        QCOMPARE(result->user.id, "11111111-AAAA-BBBB-CCCC-222222222222");

        const RecordedRequest r = f.fake.requests().value(0);
        QCOMPARE(r.rawQuery, "grant_type=password");
        verifyAuthHeaders(r, testAnonKey);
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json;charset=UTF-8"));
        VORLA_COMPARE_JSON(r.json(), (QJsonObject{{"email", "ann@example.com"}, {"password", "pw\"&x"}}));

        const QJsonObject stored = QJsonDocument::fromJson(f.storage->values.value(sessionKey)).object();
        QCOMPARE(stored.value("access_token").toString(), "access-1");
        QCOMPARE(stored.value("refresh_token").toString(), "refresh-1");
        QCOMPARE(f.auth()->currentUser()->email, "ann@example.com");
        QCOMPARE(eventNames(*stream), (QStringList{"INITIAL_SESSION", "SIGNED_IN:access-1"}));

        // Later requests carry the user's token.
        f.fake.on("GET", "/rest/v1/profiles", ScriptedResponse::json(QJsonArray{}));
        QVERIFY(await(f.client->from("profiles").select().execute()).has_value());
        QCOMPARE(f.fake.requests().last().header("Authorization"), QByteArray("Bearer access-1"));
    }

    void wrongPasswordIsAnError()
    {
        AuthFixture f;
        f.fake.on("POST", "/auth/v1/token",
                  ScriptedResponse::json(QJsonObject{{"error_code", "invalid_credentials"}, {"msg", "Invalid login credentials"}}, 400));
        const AuthResult result = await(f.auth()->signIn("ann@example.com", "wrong"));
        QVERIFY(!result.has_value());
        QCOMPARE(result.error().code, "invalid_credentials");
        QCOMPARE(result.error().message, "Invalid login credentials");
        QVERIFY(!f.auth()->currentSession());
        QVERIFY(f.storage->values.isEmpty());
    }

    void signUpGivesASessionOrAUserAwaitingConfirmation()
    {
        AuthFixture f;
        const QJsonObject metadata{{"signup_platform", "macos"}, {"display_name", "Ann"}};
        f.fake.enqueue("POST", "/auth/v1/signup", ScriptedResponse::json(userJson("U-PENDING")));
        const auto pending = await(f.auth()->signUp("ann@example.com", "secret", metadata));
        QVERIFY(pending.has_value());
        QVERIFY(!pending->session);
        QCOMPARE(pending->user.id, "U-PENDING");
        QVERIFY(!f.auth()->currentSession());
        const RecordedRequest r = f.fake.requests().value(0);
        verifyAuthHeaders(r, testAnonKey);
        QVERIFY(r.rawQuery.isEmpty());
        QCOMPARE(f.storage->values.value(verifierKey).size(), 86);
        VORLA_COMPARE_JSON(r.json(), (QJsonObject{{"email", "ann@example.com"}, {"password", "secret"}, {"data", metadata},
                                                  {"code_challenge", storedChallenge(*f.storage)},
                                                  {"code_challenge_method", "s256"}}));

        // The confirmation link returns a code, exchanged with the verifier kept at sign-up.
        const QString verifier = QString::fromUtf8(f.storage->values.value(verifierKey));
        f.fake.enqueue("POST", "/auth/v1/token", ScriptedResponse::json(tokenAnswer("access-1", "refresh-1")));
        QVERIFY(await(f.auth()->exchangeCodeForSession("link-code")).has_value());
        VORLA_COMPARE_JSON(f.fake.requests().last().json(),
                           (QJsonObject{{"auth_code", "link-code"}, {"code_verifier", verifier}}));
        QCOMPARE(f.auth()->currentSession()->accessToken, "access-1");

        f.fake.enqueue("POST", "/auth/v1/signup", ScriptedResponse::json(tokenAnswer("access-2", "refresh-2")));
        const auto signedIn = await(f.auth()->signUp("bob@example.com", "secret", metadata));
        QVERIFY(signedIn.has_value());
        QVERIFY(signedIn->session);
        QCOMPARE(f.auth()->currentSession()->accessToken, "access-2");
        QVERIFY(!f.storage->values.contains(verifierKey)); // signed in at once: no link to wait for
    }

    void signUpWithoutAStorableVerifierSendsNothing()
    {
        AuthFixture f;
        f.storage->failWrites = true;
        const auto result = await(f.auth()->signUp("ann@example.com", "secret"));
        QVERIFY(!result.has_value());
        QCOMPARE(result.error().kind, BackendErrorKind::Storage);
        QVERIFY(f.fake.requests().isEmpty());
    }

    void overlappingRefreshesShareOneRequest()
    {
        ManualClock reference;
        AuthFixture f(storedSession(reference, "old-access", "old-refresh", 3600));
        f.fake.setHandler([](const RecordedRequest &) { return std::nullopt; });
        std::optional<AuthResult> first;
        std::optional<AuthResult> second;
        auto run = [&](std::optional<AuthResult> *out) -> QCoro::Task<> {
            *out = co_await f.auth()->refreshSession();
        };
        auto a = run(&first);
        auto b = run(&second);
        QVERIFY(f.fake.waitForRequests(1));
        QTest::qWait(0);
        QCOMPARE(f.fake.requests().size(), 1);
        const RecordedRequest r = f.fake.requests().first();
        QCOMPARE(r.path, "/auth/v1/token");
        QCOMPARE(r.rawQuery, "grant_type=refresh_token");
        verifyAuthHeaders(r, testAnonKey);
        VORLA_COMPARE_JSON(r.json(), (QJsonObject{{"refresh_token", "old-refresh"}}));

        f.fake.answerHeld(ScriptedResponse::json(tokenAnswer("new-access", "new-refresh")));
        QTRY_VERIFY(first.has_value() && second.has_value());
        QVERIFY(first->has_value() && second->has_value());
        QCOMPARE((*first)->accessToken, "new-access");
        QCOMPARE((*second)->accessToken, "new-access");
        QCOMPARE(f.fake.requests().size(), 1);
        QCOMPARE(f.auth()->currentSession()->refreshToken, "new-refresh");

        // The next refresh is a new request with the rotated token.
        f.fake.setHandler([](const RecordedRequest &) { return ScriptedResponse::json(tokenAnswer("a3", "r3")); });
        QVERIFY(await(f.auth()->refreshSession()).has_value());
        QCOMPARE(f.fake.requests().size(), 2);
        VORLA_COMPARE_JSON(f.fake.requests().last().json(), (QJsonObject{{"refresh_token", "new-refresh"}}));
    }

    void refreshFailuresTellTheirKind_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("retryable");
        QTest::newRow("token rejected") << 400 << false;
        QTest::newRow("token revoked") << 401 << false;
        QTest::newRow("rate limited") << 429 << true;
        QTest::newRow("server down") << 503 << true;
        QTest::newRow("no network") << 0 << true;
    }

    void refreshFailuresTellTheirKind()
    {
        QFETCH(int, status);
        QFETCH(bool, retryable);
        ManualClock reference;
        AuthFixture f(storedSession(reference, "old-access", "old-refresh", 3600));
        if (status == 0) {
            ServiceEndpoints endpoints;
            endpoints.backendProjectURL = QUrl("http://127.0.0.1:1");
            endpoints.backendAnonKey = testAnonKey;
            BackendOptions options;
            options.clock = &f.clock;
            options.autoRefreshToken = false;
            f.client = std::make_unique<BackendClient>(endpoints, f.storage, options);
        } else {
            f.fake.on("POST", "/auth/v1/token",
                      ScriptedResponse::json(QJsonObject{{"error_code", "refresh_token_not_found"}, {"msg", "Invalid Refresh Token"}}, status));
        }
        const auto stream = f.auth()->authStateChanges();
        const AuthResult result = await(f.auth()->refreshSession());
        QVERIFY(!result.has_value());
        QCOMPARE(result.error().isRetryable(), retryable);
        QCOMPARE(result.error().status, status);
        // A rejected token ends the session; a transient failure keeps it for the next try.
        QCOMPARE(f.auth()->currentSession().has_value(), retryable);
        QCOMPARE(f.storage->values.contains(sessionKey), retryable);
        const QStringList expected = retryable ? QStringList{"INITIAL_SESSION:old-access"}
                                               : QStringList{"INITIAL_SESSION:old-access", "SIGNED_OUT"};
        QCOMPARE(eventNames(*stream), expected);
    }

    void aRefreshCutShortKeepsTheSession()
    {
        ManualClock reference;
        AuthFixture f(storedSession(reference, "old-access", "old-refresh", 3600));
        ScriptedResponse answer = ScriptedResponse::json(tokenAnswer("new-access", "new-refresh"));
        f.fake.enqueue("POST", "/auth/v1/token", answer.cutShortAfter(answer.body.size() - 20));
        const auto stream = f.auth()->authStateChanges();
        const AuthResult result = await(f.auth()->refreshSession());
        QVERIFY(!result.has_value());
        QCOMPARE(result.error().kind, BackendErrorKind::Network);
        QVERIFY(result.error().isRetryable());
        QCOMPARE(f.auth()->currentSession()->refreshToken, "old-refresh");
        QVERIFY(f.storage->values.value(sessionKey).contains("old-refresh"));
        QCOMPARE(eventNames(*stream), QStringList{"INITIAL_SESSION:old-access"});
    }

    void theStoredSessionComesFirstEvenWhenExpired()
    {
        ManualClock reference;
        AuthFixture f(storedSession(reference, "expired-access", "refresh-1", -600));
        QVERIFY(f.auth()->currentSession()); // read without a request
        QCOMPARE(f.fake.requests().size(), 0);
        const auto stream = f.auth()->authStateChanges();

        f.fake.on("POST", "/auth/v1/token", ScriptedResponse::json(tokenAnswer("access-2", "refresh-2")));
        f.fake.on("PUT", "/auth/v1/user", ScriptedResponse::json(userJson()));
        f.fake.on("POST", "/auth/v1/logout", ScriptedResponse::empty(204));
        // The consumer takes one event at a time; the rest wait in order.
        QStringList handled;
        bool done = false;
        auto consume = [&]() -> QCoro::Task<> {
            while (true) {
                const std::optional<AuthStateChange> change = co_await stream->next();
                if (!change)
                    break;
                handled.append(wireName(change->event) + (change->session ? ":" + change->session->accessToken : QString()));
                co_await f.clock.sleep(std::chrono::seconds(1), CancelToken(), ClockKind::Monotonic); // slow handling
            }
            done = true;
        };
        auto consumer = consume();
        QVERIFY(await(f.auth()->refreshSession()).has_value());
        QVERIFY(await(f.auth()->updateUser({.data = QJsonObject{{"display_name", "Ann"}}})).has_value());
        QVERIFY(await(f.auth()->signOut()).has_value());
        QCOMPARE(handled, QStringList{"INITIAL_SESSION:expired-access"});
        for (int i = 0; i < 4; ++i)
            f.clock.advance(1000);
        QCOMPARE(handled, (QStringList{"INITIAL_SESSION:expired-access", "TOKEN_REFRESHED:access-2",
                                       "USER_UPDATED:access-2", "SIGNED_OUT"}));
        QVERIFY(!done);
    }

    void requestsRefreshAnExpiredSessionFirst()
    {
        ManualClock reference;
        AuthFixture f(storedSession(reference, "expired-access", "refresh-1", 5));
        f.fake.on("POST", "/auth/v1/token", ScriptedResponse::json(tokenAnswer("fresh-access", "refresh-2")));
        f.fake.on("GET", "/rest/v1/samples", ScriptedResponse::json(QJsonArray{}));
        QVERIFY(await(f.client->from("samples").select("id").execute()).has_value());
        QCOMPARE(f.fake.requests().size(), 2);
        QCOMPARE(f.fake.requests().at(0).path, "/auth/v1/token");
        QCOMPARE(f.fake.requests().at(1).header("Authorization"), QByteArray("Bearer fresh-access"));
    }

    void anAccountSwitchWhileTheTokenIsRenewedStopsTheRequest_data()
    {
        QTest::addColumn<bool>("otherAccount");
        QTest::newRow("another account signed in") << true;
        QTest::newRow("signed out") << false;
    }

    void anAccountSwitchWhileTheTokenIsRenewedStopsTheRequest()
    {
        QFETCH(bool, otherAccount);
        ManualClock reference;
        AuthFixture f(storedSession(reference, "expiring-access", "refresh-1", 5));
        f.fake.enqueue("POST", "/auth/v1/token", ScriptedResponse::held());
        QJsonObject other = tokenAnswer("other-access", "other-refresh");
        other.insert("user", userJson("99999999-AAAA-BBBB-CCCC-999999999999"));
        f.fake.on("POST", "/auth/v1/token", ScriptedResponse::json(other));
        f.fake.on("POST", "/auth/v1/logout", ScriptedResponse::empty(204));
        f.fake.on("POST", "/rest/v1/design_ratings", ScriptedResponse::json(QJsonArray{}, 201));

        auto write = f.client->from("design_ratings").insert(QJsonObject{{"user_id", "first account"}}).execute();
        QVERIFY(f.fake.waitForRequests(1)); // the renewal of the expiring token is under way
        if (otherAccount)
            QVERIFY(await(f.auth()->signIn("bob@example.com", "pw")).has_value());
        else
            QVERIFY(await(f.auth()->signOut()).has_value());
        f.fake.answerHeld(ScriptedResponse::json(tokenAnswer("renewed-access", "refresh-2")));

        const BackendResult result = await(std::move(write));
        QVERIFY(!result.has_value());
        QCOMPARE(result.error().kind, BackendErrorKind::NotSignedIn);
        QVERIFY(f.fake.requestsTo("POST", "/rest/v1/design_ratings").isEmpty());
    }

    void automaticRefreshRunsAheadOfExpiry()
    {
        ManualClock reference;
        AuthFixture f(storedSession(reference, "access-1", "refresh-1", 200), true);
        f.fake.on("POST", "/auth/v1/token", ScriptedResponse::json(tokenAnswer("access-2", "refresh-2")));
        f.clock.advance(30'000); // 170 s left: nothing to do
        f.clock.advance(30'000); // 140 s
        f.clock.advance(30'000); // 110 s
        QCOMPARE(f.fake.requests().size(), 0);
        f.clock.advance(30'000); // 80 s left: within 90 s
        QVERIFY(f.fake.waitForRequests(1));
        QTRY_COMPARE(f.auth()->currentSession()->accessToken, QString("access-2"));
        f.clock.advance(30'000);
        QCOMPARE(f.fake.requests().size(), 1);
    }

    void browserSignInUsesPkce()
    {
        AuthFixture f;
        const auto url = f.auth()->authorizeUrl("google", QUrl("vorla://auth-callback"),
                                                {{"prompt", "select_account"}});
        QVERIFY(url.has_value());
        const QString verifier = QString::fromUtf8(f.storage->values.value(verifierKey));
        QCOMPARE(verifier.size(), 86); // 64 bytes, base64url without padding
        const QString challenge = QString::fromLatin1(
            QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        QCOMPARE(url->path(), "/auth/v1/authorize");
        QCOMPARE(url->query(QUrl::FullyEncoded),
                 "provider=google&redirect_to=vorla%3A%2F%2Fauth-callback&code_challenge=" + challenge
                     + "&code_challenge_method=s256&prompt=select_account");

        f.fake.on("POST", "/auth/v1/token", ScriptedResponse::json(tokenAnswer("access-1", "refresh-1")));
        const AuthResult session = await(f.auth()->exchangeCodeForSession("the-code"));
        QVERIFY(session.has_value());
        const RecordedRequest r = f.fake.requests().value(0);
        QCOMPARE(r.rawQuery, "grant_type=pkce");
        verifyAuthHeaders(r, testAnonKey);
        VORLA_COMPARE_JSON(r.json(), (QJsonObject{{"auth_code", "the-code"}, {"code_verifier", verifier}}));
        QVERIFY(!f.storage->values.contains(verifierKey));
        QCOMPARE(f.auth()->currentSession()->accessToken, "access-1");

        const AuthResult again = await(f.auth()->exchangeCodeForSession("the-code"));
        QVERIFY(!again.has_value());
        QCOMPARE(f.fake.requests().size(), 1);
    }

    void userUpdateSendsTheChangedFields()
    {
        ManualClock reference;
        AuthFixture f(storedSession(reference, "access-1", "refresh-1", 3600));
        QJsonObject updated = userJson();
        updated.insert("email", "new@example.com");
        f.fake.on("PUT", "/auth/v1/user", ScriptedResponse::json(updated));
        const auto user = await(f.auth()->updateUser({.email = "new@example.com", .password = "pw2"}));
        QVERIFY(user.has_value());
        const RecordedRequest r = f.fake.requests().value(0);
        verifyAuthHeaders(r, "access-1");
        VORLA_COMPARE_JSON(r.json(), (QJsonObject{{"email", "new@example.com"}, {"password", "pw2"},
                                                  {"code_challenge", storedChallenge(*f.storage)},
                                                  {"code_challenge_method", "s256"}}));
        QCOMPARE(f.auth()->currentUser()->email, "new@example.com");

        // Without a new address no link is sent: no challenge either.
        f.storage->values.remove(verifierKey);
        QVERIFY(await(f.auth()->updateUser({.password = "pw3"})).has_value());
        VORLA_COMPARE_JSON(f.fake.requests().value(1).json(), (QJsonObject{{"password", "pw3"}}));
        QVERIFY(!f.storage->values.contains(verifierKey));

        AuthFixture signedOut;
        const auto none = await(signedOut.auth()->updateUser({.password = "x"}));
        QVERIFY(!none.has_value());
        QCOMPARE(none.error().kind, BackendErrorKind::NotSignedIn);
        QCOMPARE(signedOut.fake.requests().size(), 0);
    }

    void signOutRemovesTheSessionWhateverTheServerSays_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("done") << 204 << true;
        QTest::newRow("token already gone") << 401 << true;
        QTest::newRow("session unknown") << 404 << true;
        QTest::newRow("server error") << 500 << false;
    }

    void signOutRemovesTheSessionWhateverTheServerSays()
    {
        QFETCH(int, status);
        QFETCH(bool, succeeds);
        ManualClock reference;
        AuthFixture f(storedSession(reference, "access-1", "refresh-1", 3600));
        f.storage->values.insert(verifierKey, "pending-verifier");
        const auto stream = f.auth()->authStateChanges();
        bool storedWhenAsked = true;
        f.fake.setHandler([&](const RecordedRequest &) {
            storedWhenAsked = f.storage->values.contains(sessionKey) || f.storage->values.contains(verifierKey);
            return ScriptedResponse::empty(status);
        });
        const auto result = await(f.auth()->signOut());
        QCOMPARE(result.has_value(), succeeds);
        QVERIFY(!storedWhenAsked);
        QVERIFY(f.storage->values.isEmpty());
        QVERIFY(!f.auth()->currentSession());
        const RecordedRequest r = f.fake.requests().value(0);
        QCOMPARE(r.method, "POST");
        QCOMPARE(r.path, "/auth/v1/logout");
        QCOMPARE(r.rawQuery, "scope=local");
        verifyAuthHeaders(r, "access-1");
        QCOMPARE(eventNames(*stream), (QStringList{"INITIAL_SESSION:access-1", "SIGNED_OUT"}));
    }

    // The session's tokens stay on disk when their file cannot be removed: the sign-out must
    // say so even when the service ended the session, and still ask the service.
    void signOutReportsASessionItCouldNotRemove()
    {
        ManualClock reference;
        AuthFixture f(storedSession(reference, "access-1", "refresh-1", 3600));
        f.fake.on("POST", "/auth/v1/logout", ScriptedResponse::empty(204));
        f.storage->failWrites = true;
        QTest::ignoreMessage(QtWarningMsg, "The session storage failed: \"remove failed\"");
        QTest::ignoreMessage(QtWarningMsg, "The code verifier could not be removed: \"remove failed\"");
        const auto result = await(f.auth()->signOut());
        QVERIFY(!result);
        QCOMPARE(result.error().kind, BackendErrorKind::Storage);
        QVERIFY(!result.error().message.contains("access-1"));
        QVERIFY(!f.auth()->currentSession());
        QCOMPARE(f.fake.requestsTo("POST", "/auth/v1/logout").size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestBackendAuth)
#include "tst_backendauth.moc"
