#include "AccountFixture.h"
#include "JsonAssert.h"
#include "ProviderUrlResolver.h"
#include "SingleInstance.h"
#include "SocialSignInMessage.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent>

using namespace AccountTest;
using Phase = AuthManager::AuthPhase;
using Stage = SocialAuthFailure::Stage;

namespace {

const QString verifierKey = QStringLiteral("supabase.auth.token-code-verifier");
const QString googleConnect = QStringLiteral("Unable to connect to Google. Please try again or continue with email.");
const QString appleConnect = QStringLiteral("Unable to connect to Apple. Please try again or continue with email.");
const QString tooMany = QStringLiteral("Too many attempts. Please wait a moment and try again.");
const QString notSaved = QStringLiteral("Your login couldn’t be saved on this computer. Please try again.");
const QString googlePage = QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth?client_id=vorla");

// Every line of the "auth" log category, as written.
QStringList authLog;
QtMessageHandler previousHandler = nullptr;
void captureAuthLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QLatin1String(context.category) == QLatin1String("auth"))
        authLog.append(QString::number(int(type)) + " " + message);
    if (previousHandler)
        previousHandler(type, context, message);
}

// The browser: remembers what it was asked to open.
struct Browser
{
    QList<QUrl> opened;
    bool works = true;
    BrowserAuthorization::Opener opener()
    {
        return [this](QUrl url) { return answer(this, url); };
    }

    static QCoro::Task<bool> answer(Browser *browser, QUrl url)
    {
        browser->opened.append(url);
        co_return browser->works;
    }
};

// A second `vorla <url>` launch, run off this thread as another process would.
bool secondLaunch(const QString &serverName, const QStringList &arguments)
{
    auto future = QtConcurrent::run([serverName, arguments] {
        SingleInstance second(serverName);
        return second.claim(arguments);
    });
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, 10'000))
        return false;
    return future.result();
}

struct BrowserFixture : AccountFixture
{
    explicit BrowserFixture(const QJsonObject &account = userJson())
        : AccountFixture(false, account)
    {
        answerNormally();
        fake.on("GET", "/auth/v1/authorize", ScriptedResponse::empty(302).withHeader("Location", googlePage.toUtf8()));
        start();
        manager->setBrowserOpener(browser.opener());
        settle([this] { return manager->phase() == Phase::signedOut; });
    }

    // Starts a sign-in and waits until the browser was asked to open a page.
    std::shared_ptr<std::optional<bool>> begin(SocialProvider provider = SocialProvider::google)
    {
        const int before = int(browser.opened.size());
        auto result = launch(manager->signInWithProvider(provider));
        settle([&] { return browser.opened.size() > before || result->has_value(); }, 0);
        return result;
    }

    std::optional<bool> finish(const std::shared_ptr<std::optional<bool>> &result)
    {
        settle([&] { return result->has_value(); });
        return *result;
    }

    Browser browser;
};

} // namespace

class TestBrowserSignIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { previousHandler = qInstallMessageHandler(captureAuthLog); }
    void init() { authLog.clear(); }

    void messagesByFailure_data()
    {
        QTest::addColumn<int>("failureKind"); // 0 flow busy, 1 task cancelled, 2 person cancelled, 3 other error case, 4 stage failure
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("provider");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stageName");
        const int google = int(SocialProvider::google), apple = int(SocialProvider::apple);
        QTest::newRow("another sign-in runs") << 0 << 0 << "" << apple << appleConnect << "";
        QTest::newRow("task cancelled") << 1 << 0 << "" << google << "" << "";
        QTest::newRow("person cancelled") << 2 << 0 << "" << google << "" << "";
        QTest::newRow("other error case") << 3 << 0 << "" << google << googleConnect << "";
        QTest::newRow("browser did not start") << 4 << int(Stage::browser) << "session did not start" << apple << appleConnect << "provider_start";
        QTest::newRow("no URL") << 4 << int(Stage::callback) << "no URL" << google << googleConnect << "callback";
        QTest::newRow("exchange failed") << 4 << int(Stage::exchange) << "Invalid code" << google << googleConnect << "callback";
        QTest::newRow("rate in capitals") << 4 << int(Stage::exchange) << "Request RATE limit reached" << google << tooMany << "callback";
        QTest::newRow("rate inside a word") << 4 << int(Stage::browser) << "could not generate" << google << tooMany << "provider_start";
        QTest::newRow("not stored") << 4 << int(Stage::persistence) << "session not stored" << google << notSaved << "persistence";
        QTest::newRow("too many wins over not stored") << 4 << int(Stage::persistence) << "Too Many requests" << apple << tooMany << "persistence";
    }
    void messagesByFailure()
    {
        QFETCH(int, failureKind);
        QFETCH(int, stage);
        QFETCH(QString, detail);
        QFETCH(int, provider);
        QFETCH(QString, message);
        QFETCH(QString, stageName);
        SocialSignInFlow::Failure failure = SocialSignInFlow::FlowError::alreadyInProgress;
        if (failureKind == 1)
            failure = CancellationError{};
        else if (failureKind == 2)
            failure = SocialSignInError(SocialAuthError::cancelled);
        else if (failureKind == 3)
            failure = SocialSignInError(SocialAuthError::couldNotStart);
        else if (failureKind == 4)
            failure = SocialSignInError(SocialAuthFailure{Stage(stage), detail});
        QCOMPARE(socialSignInMessage(failure, SocialProvider(provider)), message);
        if (failureKind == 4)
            QCOMPARE(socialFailureStageName(Stage(stage)), stageName);
    }

    void providerPageRule_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<bool>("taken");
        QTest::newRow("google page") << 302 << googlePage.toUtf8() << true;
        QTest::newRow("apple page") << 303 << QByteArray("https://appleid.apple.com/auth/authorize?x=1") << true;
        QTest::newRow("no redirect") << 200 << googlePage.toUtf8() << false;
        QTest::newRow("other host") << 302 << QByteArray("https://accounts.google.com.evil.example/auth") << false;
        QTest::newRow("not https") << 302 << QByteArray("http://accounts.google.com/auth") << false;
        QTest::newRow("no location") << 302 << QByteArray() << false;
        QTest::newRow("unparseable") << 302 << QByteArray("https://accounts.google.com:99999/") << false;
    }
    void providerPageRule()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, location);
        QFETCH(bool, taken);
        const auto url = ProviderUrlResolver::providerLocation(status, location);
        QCOMPARE(url.has_value(), taken);
        if (taken)
            QCOMPARE(url->toString(QUrl::FullyEncoded).toUtf8(), location);
    }

    void callbackThroughASecondLaunchCompletesTheSignIn()
    {
        QTemporaryDir dir;
        const QString serverName = dir.filePath("instance");
        BrowserFixture f;
        SingleInstance running(serverName);
        QVERIFY(running.claim({}));
        QObject::connect(&running, &SingleInstance::messageReceived, f.manager.get(), &AuthManager::handleLaunchArguments);

        const auto result = f.begin(SocialProvider::google);
        QCOMPARE(f.browser.opened, QList<QUrl>{QUrl(googlePage)}); // the provider's page, without the hop
        QVERIFY(f.manager->isSocialSignInPending());

        // The authorize address carries a fresh challenge of the stored verifier.
        const RecordedRequest probe = f.fake.requestsTo("GET", "/auth/v1/authorize").value(0);
        const QByteArray verifier = f.storage->values.value(verifierKey);
        QVERIFY(!verifier.isEmpty());
        const QString challenge = QString::fromLatin1(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                                                          .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        QCOMPARE(probe.queryItems(), (QList<QPair<QString, QString>>{{"provider", "google"},
                                                                     {"redirect_to", "vorla://auth-callback"},
                                                                     {"code_challenge", challenge},
                                                                     {"code_challenge_method", "s256"},
                                                                     {"prompt", "select_account"}}));

        QVERIFY(!secondLaunch(serverName, {"vorla://auth-callback?code=one-time-code"}));
        QCOMPARE(f.finish(result), std::optional<bool>(true));
        QCOMPARE(f.manager->phase(), Phase::ready);
        QVERIFY(!f.manager->isSocialSignInPending());
        const RecordedRequest exchange = f.fake.requestsTo("POST", "/auth/v1/token").value(0);
        QCOMPARE(exchange.rawQuery, "grant_type=pkce");
        VORLA_COMPARE_JSON(exchange.json(), (QJsonObject{{"auth_code", "one-time-code"}, {"code_verifier", QString::fromLatin1(verifier)}}));
        QVERIFY(!f.storage->values.contains(verifierKey));
        QVERIFY(f.fake.requestsTo("PUT", "/auth/v1/user").isEmpty()); // an old account is not tagged
        for (const QString &line : authLog)
            QVERIFY2(!line.contains("one-time-code"), qPrintable(line));

        // A callback with nobody waiting is ignored.
        QVERIFY(!f.manager->handleOpenURL("vorla://auth-callback?code=late"));
        QVERIFY(!secondLaunch(serverName, {"vorla://auth-callback?code=late"}));
        f.settle([] { return false; }, 0, 20);
        QCOMPARE(f.fake.requestsTo("POST", "/auth/v1/token").size(), 2); // the exchange and the bootstrap's refresh
    }

    void appleOpensTheAuthorizeAddressWhenTheProbeFindsNoPage()
    {
        BrowserFixture f;
        f.fake.on("GET", "/auth/v1/authorize", ScriptedResponse::empty(200));
        const auto result = f.begin(SocialProvider::apple);
        QCOMPARE(f.browser.opened.size(), 1);
        const QUrl opened = f.browser.opened.first();
        QCOMPARE(opened.path(), "/auth/v1/authorize");
        QVERIFY(!QUrlQuery(opened).hasQueryItem("prompt"));
        QCOMPARE(QUrlQuery(opened).queryItemValue("provider"), "apple");
        f.manager->cancelSocialSignIn();
        QCOMPARE(f.finish(result), std::optional<bool>(false));
    }

    void probeGivesUpAfterTenSeconds()
    {
        AccountFixture f;
        f.answerNormally();
        f.fake.setHandler([](const RecordedRequest &) { return std::nullopt; }); // the authorize address never answers
        f.start();
        Browser browser;
        f.manager->setBrowserOpener(browser.opener());
        QVERIFY(f.settle([&] { return f.manager->phase() == Phase::signedOut; }));
        const auto result = launch(f.manager->signInWithProvider(SocialProvider::google));
        QVERIFY(f.settle([&] { return f.fake.heldCount() == 1; }, 0));
        f.clock.advance(9999);
        f.settle([] { return false; }, 0, 10);
        QVERIFY(browser.opened.isEmpty());
        f.clock.advance(1);
        QVERIFY(f.settle([&] { return !browser.opened.isEmpty(); }, 0));
        QCOMPARE(browser.opened.first().path(), "/auth/v1/authorize");
        f.manager->cancelSocialSignIn();
        QVERIFY(f.settle([&] { return result->has_value(); }, 0));
    }

    void cancelAndTimeOutEndQuietly_data()
    {
        QTest::addColumn<bool>("timeOut");
        QTest::newRow("cancelled in the app") << false;
        QTest::newRow("no answer for ten minutes") << true;
    }
    void cancelAndTimeOutEndQuietly()
    {
        QFETCH(bool, timeOut);
        BrowserFixture f;
        QSignalSpy pending(f.manager.get(), &AuthManager::socialSignInPendingChanged);
        const auto result = f.begin();
        QVERIFY(f.manager->isSocialSignInPending());
        QCOMPARE(pending.size(), 1);
        if (timeOut) {
            f.clock.advance(9 * 60 * 1000);
            QVERIFY(!result->has_value());
            f.clock.advance(60 * 1000);
        } else {
            f.manager->cancelSocialSignIn();
        }
        QCOMPARE(f.finish(result), std::optional<bool>(false));
        QVERIFY(f.manager->error().isEmpty());
        QVERIFY(f.manager->socialFailureStage().isEmpty());
        QVERIFY(!f.manager->isSocialSignInPending());
        QCOMPARE(pending.size(), 2);
        QVERIFY(!authLog.join('\n').contains("sign-in failed"));
        QVERIFY(!f.manager->handleOpenURL("vorla://auth-callback?code=late"));

        // The flow is over: the next sign-in starts.
        const auto next = f.begin();
        QCOMPARE(f.browser.opened.size(), 2);
        QVERIFY(f.manager->handleOpenURL("vorla://auth-callback?code=c2"));
        QCOMPARE(f.finish(next), std::optional<bool>(true));
    }

    void secondSignInIsRefusedWhileOneWaits()
    {
        BrowserFixture f;
        const auto first = f.begin(SocialProvider::google);
        const auto second = launch(f.manager->signInWithProvider(SocialProvider::apple));
        QVERIFY(f.settle([&] { return second->has_value(); }, 0));
        QCOMPARE(**second, false);
        QCOMPARE(f.manager->error(), appleConnect);
        QCOMPARE(f.browser.opened.size(), 1);
        QVERIFY(f.manager->handleOpenURL("vorla://auth-callback?code=c1"));
        QCOMPARE(f.finish(first), std::optional<bool>(true));
    }

    void failedSignInsAreLoggedWithoutValues_data()
    {
        QTest::addColumn<QString>("callback");
        QTest::addColumn<int>("exchangeStatus"); // 0: no exchange expected
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stageName");
        QTest::newRow("code twice") << "vorla://auth-callback?code=secret-1&code=secret-2" << 0
                                    << "google sign-in failed at callback: vorla://auth-callback [code,code]" << googleConnect << "callback";
        QTest::newRow("wrong path") << "vorla://auth-callback/other?code=secret-1" << 0
                                    << "google sign-in failed at callback: vorla://auth-callback/other [code]" << googleConnect << "callback";
        QTest::newRow("provider error") << "vorla://auth-callback?error=secret-denied" << 0
                                        << "google sign-in failed at exchange: the callback carried an error" << googleConnect << "callback";
        QTest::newRow("exchange refused") << "vorla://auth-callback?code=secret-1" << 400
                                          << "google sign-in failed at exchange: invalid flow state" << googleConnect << "callback";
        QTest::newRow("exchange rate limited") << "vorla://auth-callback?code=secret-1" << 429
                                               << "google sign-in failed at exchange: Request rate limit reached" << tooMany << "callback";
    }
    void failedSignInsAreLoggedWithoutValues()
    {
        QFETCH(QString, callback);
        QFETCH(int, exchangeStatus);
        QFETCH(QString, logLine);
        QFETCH(QString, message);
        QFETCH(QString, stageName);
        BrowserFixture f;
        if (exchangeStatus)
            f.fake.enqueue("POST", "/auth/v1/token",
                           ScriptedResponse::json(QJsonObject{{"msg", exchangeStatus == 429 ? "Request rate limit reached" : "invalid flow state"}},
                                                  exchangeStatus));
        const auto result = f.begin();
        QVERIFY(f.manager->handleOpenURL(callback));
        QCOMPARE(f.finish(result), std::optional<bool>(false));
        QCOMPARE(f.manager->error(), message);
        QCOMPARE(f.manager->socialFailureStage(), stageName);
        QVERIFY(!f.manager->isSignedIn());
        const QStringList failures = authLog.filter("sign-in failed");
        QCOMPARE(failures, QStringList{QString::number(int(QtCriticalMsg)) + " " + logLine});
        QVERIFY(!authLog.join('\n').contains("secret"));
    }

    void newAccountsAreTaggedOnce_data()
    {
        QTest::addColumn<int>("createdSecondsAgo");
        QTest::addColumn<QJsonObject>("metadata");
        QTest::addColumn<bool>("tagged");
        QTest::newRow("created 30 s ago") << 30 << QJsonObject{} << true;
        QTest::newRow("clock of the service ahead") << -30 << QJsonObject{} << true;
        QTest::newRow("created two minutes ago") << 120 << QJsonObject{} << false;
        QTest::newRow("already tagged") << 30 << QJsonObject{{"signup_platform", "web"}} << false;
    }
    void newAccountsAreTaggedOnce()
    {
        QFETCH(int, createdSecondsAgo);
        QFETCH(QJsonObject, metadata);
        QFETCH(bool, tagged);
        ManualClock reference;
        const QString created = reference.now().addSecs(-createdSecondsAgo).toString(Qt::ISODateWithMs);
        BrowserFixture f(userJson(userId, "ann@example.com", created, metadata));
        f.fake.on("PUT", "/auth/v1/user", ScriptedResponse::json(userJson()));
        const auto result = f.begin();
        QVERIFY(f.manager->handleOpenURL("vorla://auth-callback#code=c1"));
        QCOMPARE(f.finish(result), std::optional<bool>(true));
        const auto puts = f.fake.requestsTo("PUT", "/auth/v1/user");
        QCOMPARE(puts.size(), tagged ? 1 : 0);
        if (tagged)
            VORLA_COMPARE_JSON(puts.first().json(), (QJsonObject{{"data", QJsonObject{{"signup_platform", "macos"}, {"signup_method", "google"}}}}));
    }

    void aSessionThatWasNotStoredFails()
    {
        BrowserFixture f;
        const auto result = f.begin();
        f.storage->failWrites = true; // the disk fills up after the verifier was written
        QVERIFY(f.manager->handleOpenURL("vorla://auth-callback?code=c1"));
        QCOMPARE(f.finish(result), std::optional<bool>(false));
        QCOMPARE(f.manager->error(), notSaved);
        QCOMPARE(f.manager->socialFailureStage(), "persistence");
        QCOMPARE(authLog.filter("sign-in failed"),
                 QStringList{QString::number(int(QtCriticalMsg)) + " google sign-in failed at persistence: session not stored"});
    }

    // Where no browser could be opened, the sign-in waits with its page for the person to open
    // by hand: the callback completes it as usual, and the page is no longer offered after.
    void browserThatCannotOpenLeavesThePageToOpenByHand()
    {
        BrowserFixture f;
        f.browser.works = false;
        QSignalSpy pending(f.manager.get(), &AuthManager::socialSignInPendingChanged);
        const auto result = f.begin();
        QVERIFY(f.settle([&] { return !f.manager->socialSignInUnopenedUrl().isEmpty(); }, 0));
        QCOMPARE(f.manager->socialSignInUnopenedUrl(), QUrl(googlePage));
        QVERIFY(f.manager->isSocialSignInPending());
        QVERIFY(!result->has_value());
        QVERIFY(pending.size() >= 2);
        QVERIFY(f.manager->error().isEmpty());

        QVERIFY(f.manager->handleOpenURL("vorla://auth-callback?code=by-hand"));
        QCOMPARE(f.finish(result), std::optional<bool>(true));
        QCOMPARE(f.manager->phase(), Phase::ready);
        QCOMPARE(f.manager->socialSignInUnopenedUrl(), QUrl());
    }

    // Given up, the waiting sign-in no longer offers its page.
    void cancelledSignInForgetsThePageNotOpened()
    {
        BrowserFixture f;
        f.browser.works = false;
        const auto result = f.begin();
        QVERIFY(f.settle([&] { return !f.manager->socialSignInUnopenedUrl().isEmpty(); }, 0));
        f.manager->cancelSocialSignIn();
        QCOMPARE(f.finish(result), std::optional<bool>(false));
        QCOMPARE(f.manager->socialSignInUnopenedUrl(), QUrl());
        QCOMPARE(f.manager->error(), QString());
    }

    void signOutEndsAWaitingSignInFirst()
    {
        BrowserFixture f;
        QStringList log;
        const auto result = f.begin();
        f.manager->setBeforeSignOut([&log, &result]() -> QCoro::Task<> {
            log.append(result->has_value() ? "beforeSignOut after the flow ended" : "beforeSignOut while the flow runs");
            co_return;
        });
        const auto done = launch(f.manager->signOut());
        QVERIFY(f.settle([&] { return *done; }));
        QCOMPARE(f.finish(result), std::optional<bool>(false));
        QCOMPARE(log, QStringList{"beforeSignOut after the flow ended"});
        QVERIFY(f.manager->error().isEmpty());
        QVERIFY(!f.manager->isSocialSignInPending());
        QVERIFY(!f.manager->handleOpenURL("vorla://auth-callback?code=c1")); // the closed flow takes nothing
    }
};

QTEST_GUILESS_MAIN(TestBrowserSignIn)
#include "tst_browsersignin.moc"
