// The AI routes on the wire: exact requests to the edge functions and to OpenAI, how their
// answers and failures surface, and what must never leave the request headers.
#include "Analytics.h"
#include "FakeBackendSession.h"
#include "InMemoryKeyStore.h"
#include "JsonAssert.h"
#include "KeychainStore.h"
#include "RecordingAnalyticsClient.h"
#include "VisionService.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonArray>
#include <QTest>

using namespace FakeBackendSession;

Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

const QString userA = QStringLiteral("5A1E0000-0000-4000-8000-0000000000A1");
const QString userB = QStringLiteral("5B1E0000-0000-4000-8000-0000000000B2");
const QString apiKey = QStringLiteral("sk-test-4f9b2c71d0e8");
const QString analyzePath = QStringLiteral("/functions/v1/analyze-image");
const QString synthesizePath = QStringLiteral("/functions/v1/synthesize-profile");
const QString chatPath = QStringLiteral("/v1/chat/completions");
const QString oneColour = QStringLiteral(R"({"colors":[{"hex":"#112233","role":"background"}]})");

QStringList capturedLog;
QtMessageHandler previousHandler = nullptr;

void captureLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    capturedLog.append(text);
    if (previousHandler)
        previousHandler(type, context, text);
}

QImage testImage()
{
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(QColor(0x12, 0x34, 0x56));
    image.setPixelColor(3, 2, QColor(0xFF, 0x5A, 0x1F, 0x80));
    return image;
}

QImage decodedPng(const QString &base64)
{
    QByteArray png = QByteArray::fromBase64(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QBuffer buffer(&png);
    QImageReader reader(&buffer, "png");
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

ScriptedResponse chatAnswer(const QString &content)
{
    return ScriptedResponse::json(QJsonObject{
        {"id", "chatcmpl-1"},
        {"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", QJsonObject{{"role", "assistant"}, {"content", content}}}}}}});
}

ScriptedResponse raw(int status, const QByteArray &body)
{
    ScriptedResponse response;
    response.status = status;
    response.body = body;
    response.headers = {{"Content-Type", "text/plain"}};
    return response;
}

SampleSummary summary(const QString &name, std::optional<QString> platform = std::nullopt)
{
    SampleSummary s;
    s.name = name;
    s.category = QStringLiteral("Cards");
    s.colors = QStringLiteral("#FFFFFF");
    s.platform = std::move(platform);
    return s;
}

// A signed-in client on a fake backend that also stands in for OpenAI (under "/v1").
struct Fixture
{
    explicit Fixture(const QString &user = userA) : session(user) {}

    Session session;
    FakeBackend &fake = session.fake;
    VisionService service{session.client.get(), openAIBase()};

    QUrl openAIBase() const
    {
        QUrl url = session.fake.url();
        url.setPath(QStringLiteral("/v1"));
        return url;
    }
    QString accessToken() const { return session.client->auth()->currentSession()->accessToken; }
};

std::optional<BackendErrorKind> backendKind(const VisionFailure &failure)
{
    const BackendError *error = failure.backendError();
    return error ? std::optional<BackendErrorKind>(error->kind) : std::nullopt;
}

void verifyHeaders(const RecordedRequest &request, const QByteArray &bearer, bool carriesAnonKey)
{
    QCOMPARE(request.method, "POST");
    QCOMPARE(request.header("Authorization"), "Bearer " + bearer);
    QCOMPARE(request.header("Content-Type"), "application/json");
    QCOMPARE(request.hasHeader("apikey"), carriesAnonKey);
    if (carriesAnonKey)
        QCOMPARE(request.header("apikey"), "anon-key-for-tests");
}

} // namespace

class TestVisionService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { previousHandler = qInstallMessageHandler(captureLog); }

    void cleanupTestCase()
    {
        qInstallMessageHandler(previousHandler);
        // Keys and session tokens only ever travel in the Authorization header.
        for (const QString &line : std::as_const(capturedLog)) {
            QVERIFY2(!line.contains(apiKey), qPrintable(line));
            QVERIFY2(!line.contains("jwt-"), qPrintable(line));
        }
    }

    void cleanup()
    {
        Analytics::setClient(nullptr);
        KeychainStore::setSharedKeyStore(std::make_shared<InMemoryKeyStore>());
    }

    // MARK: Extraction

    void serviceRouteSendsThePngAlone()
    {
        Fixture f;
        f.fake.on("POST", analyzePath,
                  ScriptedResponse::json(QJsonObject{{"content", "```json\n" + oneColour + "\n```"}, {"usage", 12}}));

        const auto result = await(f.service.analyzeScreenshot(testImage()));
        QVERIFY(result);
        QCOMPARE(result->tokens.colors.size(), 1);
        QCOMPARE(result->tokens.colors.first().hex, "#112233");
        QCOMPARE(result->tokens.rawAnalysis, "```json\n" + oneColour + "\n```");

        QCOMPARE(f.fake.requests().size(), 1);
        const RecordedRequest request = f.fake.requests().first();
        QCOMPARE(request.path, analyzePath);
        verifyHeaders(request, f.accessToken().toUtf8(), true);
        const QJsonObject body = request.json().toObject();
        QCOMPARE(body.keys(), QStringList{"base64_image"});
        const QString base64 = body.value("base64_image").toString();
        QVERIFY(!base64.startsWith("data:"));
        QVERIFY(!base64.contains(u'\n'));
        QCOMPARE(decodedPng(base64), testImage());
    }

    void ownKeyRouteSendsPromptAndDataUrl()
    {
        Fixture f;
        f.fake.on("POST", chatPath, chatAnswer(oneColour));

        const auto tokens = await(f.service.analyzeScreenshotWithOpenAI(testImage(), apiKey));
        QVERIFY(tokens);
        QCOMPARE(tokens->colors.first().role, "background");
        QCOMPARE(tokens->rawAnalysis, oneColour);

        QCOMPARE(f.fake.requests().size(), 1);
        const RecordedRequest request = f.fake.requests().first();
        QCOMPARE(request.path, chatPath);
        verifyHeaders(request, apiKey.toUtf8(), false);
        const QJsonObject body = request.json().toObject();
        const QString url = body["messages"][0]["content"][1]["image_url"]["url"].toString();
        QVERIFY(url.startsWith("data:image/png;base64,"));
        QCOMPARE(decodedPng(url.mid(22)), testImage());
        const QJsonObject expected{
            {"model", "gpt-4o"},
            {"messages", QJsonArray{QJsonObject{
                             {"role", "user"},
                             {"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", VisionService::extractionPrompt()}},
                                                    QJsonObject{{"type", "image_url"},
                                                                {"image_url", QJsonObject{{"url", url}}}}}}}}},
            {"max_tokens", 4000},
            {"response_format", QJsonObject{{"type", "json_object"}}}};
        VORLA_COMPARE_JSON(body, expected);
    }

    void extractionPromptShape()
    {
        const QString prompt = VisionService::extractionPrompt();
        QVERIFY(prompt.size() > 4000 && prompt.size() < 7000);
        QVERIFY(prompt.endsWith("\nReturn ONLY valid JSON, no markdown fences or explanation."));
        qsizetype previous = -1;
        for (const char *key : {"\"colors\"", "\"borderRadius\"", "\"shadow\"", "\"padding\"", "\"fontSize\"",
                                "\"fontWeight\"", "\"spacing\"", "\"suggestedTags\"", "\"suggestedName\"",
                                "\"suggestedPlatform\"", "\"platformConfidence\"", "\"typography\"", "\"shapes\"",
                                "\"spacingScale\"", "\"shadows\"", "\"elements\"", "\"composition\"",
                                "\"colorAnalysis\"", "\"designIdentity\"", "\"productCategory\"", "\"visibleText\"",
                                "\nRules:\n"}) {
            const qsizetype at = prompt.indexOf(QLatin1String(key), previous + 1);
            QVERIFY2(at > previous, key);
            previous = at;
        }
        QVERIFY(prompt.contains("ios_app, android_app, mobile_web, website, macos_app, windows_app, desktop_app, unknown"));
        QVERIFY(prompt.contains("background, text, primary, secondary, accent, border, surface, muted"));
    }

    void extractionFailures_data()
    {
        QTest::addColumn<bool>("ownKey");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("sentence");

        const QString unreadable = message(VisionError::invalidResponse());
        const QString notJson = message(DecodingError::notJson);
        QTest::newRow("service 500, plain text") << false << 500 << QByteArray("upstream exploded")
                                                 << "API error (500): upstream exploded";
        QTest::newRow("service 500, not UTF-8") << false << 500 << QByteArray("\xff\xfe bad") << "API error (500): ";
        QTest::newRow("service 500, long text is cut")
            << false << 500 << QByteArray(2000, 'e') << "API error (500): " + QString(300, u'e') + "…";
        QTest::newRow("service 200, array") << false << 200 << QByteArray("[1,2]") << unreadable;
        QTest::newRow("service 200, numeric content") << false << 200 << QByteArray(R"({"content":5})") << unreadable;
        QTest::newRow("service 200, refused tokens") << false << 200 << QByteArray(R"({"content":"{}"})") << unreadable;
        QTest::newRow("service 200, not JSON") << false << 200 << QByteArray("<html>ok</html>") << notJson;
        QTest::newRow("openai 401") << true << 401 << QByteArray(R"({"error":{"message":"Bad key"}})")
                                    << R"(API error (401): {"error":{"message":"Bad key"}})";
        QTest::newRow("openai 401 echoing the key")
            << true << 401 << ("Incorrect API key provided: " + apiKey.toUtf8())
            << "API error (401): Incorrect API key provided: …";
        QTest::newRow("openai 200, no choices") << true << 200 << QByteArray(R"({"choices":[]})") << unreadable;
        QTest::newRow("openai 200, not JSON") << true << 200 << QByteArray("oops") << notJson;
        QTest::newRow("openai 200, prose reply") << true << 200
                                                << QByteArray(R"({"choices":[{"message":{"content":"Sorry."}}]})")
                                                << unreadable;
    }
    void extractionFailures()
    {
        QFETCH(bool, ownKey);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, sentence);

        Fixture f;
        f.fake.on("POST", ownKey ? chatPath : analyzePath, raw(status, body));
        if (sentence == message(VisionError::invalidResponse()) && body.contains("Sorry"))
            QTest::ignoreMessage(QtCriticalMsg, "Analysis decoding failed: Invalid JSON or value at ");
        QString text;
        if (ownKey) {
            const auto result = await(f.service.analyzeScreenshotWithOpenAI(testImage(), apiKey));
            QVERIFY(!result);
            text = result.error().message();
        } else {
            const auto result = await(f.service.analyzeScreenshot(testImage()));
            QVERIFY(!result);
            text = result.error().message();
        }
        QCOMPARE(text, sentence);
        QCOMPARE(f.fake.requests().size(), 1); // no retry
    }

    void nullImageSendsNothing()
    {
        Fixture f;
        const auto service = await(f.service.analyzeScreenshot(QImage()));
        QVERIFY(!service);
        QCOMPARE(service.error().message(), "Failed to encode screenshot.");
        const auto ownKey = await(f.service.analyzeScreenshotWithOpenAI(QImage(), apiKey));
        QVERIFY(!ownKey);
        QCOMPARE(ownKey.error().message(), "Failed to encode screenshot.");
        QVERIFY(f.fake.requests().isEmpty());
    }

    void signedOutSendsNothing()
    {
        Fixture f(QString{});
        const auto extraction = await(f.service.analyzeScreenshot(testImage()));
        QVERIFY(!extraction);
        QCOMPARE(backendKind(extraction.error()), std::optional(BackendErrorKind::NotSignedIn));
        const auto synthesis = await(f.service.synthesizeProfile(ProfileSynthesisInput{}, std::nullopt));
        QVERIFY(!synthesis);
        QCOMPARE(backendKind(synthesis.error()), std::optional(BackendErrorKind::NotSignedIn));
        QVERIFY(f.fake.requests().isEmpty());
    }

    void redirectToAnotherHostIsNotFollowed()
    {
        Fixture f;
        FakeBackend elsewhere;
        const QByteArray location = elsewhere.url().toEncoded() + "/collect";
        f.fake.on("POST", analyzePath, ScriptedResponse::empty(302).withHeader("Location", location));
        f.fake.on("POST", chatPath, ScriptedResponse::empty(307).withHeader("Location", location));

        const auto service = await(f.service.analyzeScreenshot(testImage()));
        QVERIFY(!service);
        QCOMPARE(backendKind(service.error()), std::optional(BackendErrorKind::RedirectRefused));
        const auto ownKey = await(f.service.analyzeScreenshotWithOpenAI(testImage(), apiKey));
        QVERIFY(!ownKey);
        QCOMPARE(backendKind(ownKey.error()), std::optional(BackendErrorKind::RedirectRefused));
        QVERIFY(elsewhere.requests().isEmpty());
    }

    void transportFailureIsPassedOn()
    {
        QUrl closed;
        {
            FakeBackend gone;
            closed = gone.url();
        }
        Fixture f;
        VisionService service(f.session.client.get(), closed);
        const auto result = await(service.analyzeScreenshotWithOpenAI(testImage(), apiKey));
        QVERIFY(!result);
        QCOMPARE(backendKind(result.error()), std::optional(BackendErrorKind::Network));
        QCOMPARE(result.error().message(), "The server could not be reached.");
    }

    void answerForAnotherAccountIsDropped_data()
    {
        QTest::addColumn<QString>("nextUser"); // empty: signed out
        QTest::newRow("signed out") << QString();
        QTest::newRow("other account") << userB;
    }
    void answerForAnotherAccountIsDropped()
    {
        QFETCH(QString, nextUser);
        Fixture f;
        f.session.holdRequestsTo(analyzePath);
        auto task = f.service.analyzeScreenshot(testImage());
        QVERIFY(f.fake.waitForRequests(1));
        if (nextUser.isEmpty())
            f.session.signOut();
        else
            f.session.signInAs(nextUser);
        f.fake.answerHeld(ScriptedResponse::json(QJsonObject{{"content", oneColour}}));
        const auto result = await(std::move(task));
        QVERIFY(!result);
        QVERIFY(result.error().isCancelled());
        QCOMPARE(result.error().message(), QString());
    }

    void storedKeyChoosesTheRoute_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("storedKey");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("hasByok");
        QTest::newRow("no key") << std::optional<QByteArray>() << analyzePath << false;
        QTest::newRow("empty key") << std::optional<QByteArray>("") << analyzePath << false;
        QTest::newRow("key") << std::optional<QByteArray>(apiKey.toUtf8()) << chatPath << true;
    }
    void storedKeyChoosesTheRoute()
    {
        QFETCH(std::optional<QByteArray>, storedKey);
        QFETCH(QString, path);
        QFETCH(bool, hasByok);

        auto keys = std::make_shared<InMemoryKeyStore>();
        if (storedKey)
            QCOMPARE(await(keys->write("openai_api_key", *storedKey, false)), 0);
        KeychainStore::setSharedKeyStore(keys);
        auto analytics = std::make_shared<RecordingAnalyticsClient>();
        Analytics::setClient(analytics);

        Fixture f;
        f.fake.on("POST", analyzePath, ScriptedResponse::json(QJsonObject{{"content", oneColour}}));
        f.fake.on("POST", chatPath, chatAnswer(oneColour));
        const auto tokens = await(f.service.extractDesignTokens(testImage(), {{"source", "backfill"}}));
        QVERIFY(tokens);
        QCOMPARE(f.fake.requests().size(), 1);
        QCOMPARE(f.fake.requests().first().path, path);

        QCOMPARE(analytics->captures().size(), 1);
        QCOMPARE(analytics->captures().first().event, "extraction_completed");
        const QVariantMap properties = analytics->captures().first().properties;
        QCOMPARE(properties.value("has_byok"), QVariant(hasByok));
        QCOMPARE(properties.value("source"), QVariant("backfill"));
        for (const QVariant &value : properties)
            QVERIFY(!value.toString().contains(apiKey));

        // A failed extraction records nothing.
        f.fake.on("POST", path, raw(500, "down"));
        QVERIFY(!await(f.service.extractDesignTokens(testImage())));
        QCOMPARE(analytics->captures().size(), 1);
    }

    // MARK: Synthesis

    void ownKeySynthesisSplitsTheReply()
    {
        Fixture f;
        const QString reply = "  Loves calm dark interfaces.\n---ANTI_PREFERENCES---\n- Busy gradients\n"
                              "---SCOPED_PROFILE:cards ---\nCards stay quiet.\n\n";
        f.fake.on("POST", chatPath, chatAnswer(reply));

        ProfileSynthesisInput input;
        input.samples = {summary("A", "ios_app"), summary("B")};
        input.ratingsSummary = RatingsSummary{4, 2, 1, 1, "calm", "loud", "plain"};
        input.scopedCategories = QStringList{"cards"};
        const auto result = await(f.service.synthesizeProfile(input, apiKey));
        QVERIFY(result);
        QCOMPARE(result->profileText, "Loves calm dark interfaces.");
        QCOMPARE(result->antiPreferences, "- Busy gradients");
        QCOMPARE(result->scopedProfiles, (QMap<QString, QString>{{"cards", "Cards stay quiet."}}));

        const RecordedRequest request = f.fake.requests().first();
        QCOMPARE(request.path, chatPath);
        verifyHeaders(request, apiKey.toUtf8(), false);
        VORLA_COMPARE_JSON(request.json(), VisionService::synthesisChatRequest(input));

        // Nothing asked for: the markers stay in the profile.
        const auto whole = await(f.service.synthesizeProfile(ProfileSynthesisInput{}, apiKey));
        QVERIFY(whole);
        QCOMPARE(whole->profileText, reply.trimmed());
        QCOMPARE(whole->antiPreferences, std::nullopt);
        QCOMPARE(whole->scopedProfiles, std::nullopt);
    }

    void ownKeySynthesisFailures()
    {
        Fixture f;
        f.fake.enqueue("POST", chatPath, raw(429, "slow down"));
        f.fake.enqueue("POST", chatPath, ScriptedResponse::json(QJsonObject{{"choices", QJsonArray{}}}));
        const auto limited = await(f.service.synthesizeProfile(ProfileSynthesisInput{}, apiKey));
        QCOMPARE(limited.error().message(), "API error (429): slow down");
        const auto empty = await(f.service.synthesizeProfile(ProfileSynthesisInput{}, apiKey));
        QCOMPARE(empty.error().message(), message(VisionError::invalidResponse()));
    }

    void edgeSynthesisSendsTheInputs()
    {
        Fixture f;
        f.fake.on("POST", synthesizePath,
                  ScriptedResponse::json(QJsonObject{{"content", "\n  Calm and dark.  \n"},
                                                     {"anti_preferences", "- loud\n"},
                                                     {"scoped_profiles", QJsonObject{{"cards", "Quiet cards."}}},
                                                     {"model", "x"}}));
        ProfileSynthesisInput input;
        SampleSummary first = summary("A", "website");
        first.note = "nice";
        first.fontSize = "14";
        first.spacing = "8";
        first.isFavorite = true;
        input.samples = {first, summary("B")};
        input.ratingsSummary = RatingsSummary{3, 1, 1, 1, "calm", "loud", "plain"};
        input.portfolioLines = QStringList{"Dash"};
        const QJsonObject entry{{"rating", 1}, {"created_at", "2025-03-01T10:00:00Z"}, {"feedback_text", "ok"}};
        input.recentFeedback = QList<QJsonObject>{entry};
        input.scopedCategories = QStringList{"cards", "forms"};

        // An empty key is no key.
        const auto result = await(f.service.synthesizeProfile(input, QString()));
        QVERIFY(result);
        QCOMPARE(result->profileText, "Calm and dark.");
        QCOMPARE(result->antiPreferences, "- loud\n");
        QCOMPARE(result->scopedProfiles, (QMap<QString, QString>{{"cards", "Quiet cards."}}));

        const RecordedRequest request = f.fake.requests().first();
        QCOMPARE(request.path, synthesizePath);
        verifyHeaders(request, f.accessToken().toUtf8(), true);
        const QJsonObject expected{
            {"samples", QJsonArray{QJsonObject{{"name", "A"}, {"category", "Cards"}, {"tags", QJsonArray{}},
                                               {"colors", "#FFFFFF"}, {"isFavorite", true}, {"note", "nice"},
                                               {"platform", "website"}, {"fontSize", "14"}},
                                   QJsonObject{{"name", "B"}, {"category", "Cards"}, {"tags", QJsonArray{}},
                                               {"colors", "#FFFFFF"}, {"isFavorite", false}}}},
            {"ratings_summary", QJsonObject{{"total", 3}, {"loved_count", 1}, {"disliked_count", 1},
                                            {"neutral_count", 1}, {"loved_patterns", "calm"},
                                            {"disliked_patterns", "loud"}, {"neutral_patterns", "plain"}}},
            {"portfolio_summary", QJsonObject{{"items", QJsonArray{"Dash"}}}},
            {"feedback", QJsonArray{entry}},
            {"scoped_categories", QJsonArray{"cards", "forms"}}};
        VORLA_COMPARE_JSON(request.json(), expected);
        QVERIFY(request.body.contains(R"("total":3)")); // integers, not 3.0
    }

    void edgeSynthesisLeavesOutEmptyLists()
    {
        Fixture f;
        f.fake.on("POST", synthesizePath, ScriptedResponse::json(QJsonObject{{"content", "P."}}));
        ProfileSynthesisInput input;
        input.portfolioLines = QStringList{};
        input.recentFeedback = QList<QJsonObject>{};
        input.scopedCategories = QStringList{};
        const auto result = await(f.service.synthesizeProfile(input, std::nullopt));
        QVERIFY(result);
        QCOMPARE(result->antiPreferences, std::nullopt);
        QCOMPARE(result->scopedProfiles, std::nullopt);
        VORLA_COMPARE_JSON(f.fake.requests().first().json(),
                           QJsonObject({{"samples", QJsonArray{}},
                                        {"portfolio_summary", QJsonObject{{"items", QJsonArray{}}}}}));
    }

    void edgeSynthesisAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome"); // an error sentence, or "ok"

        QTest::newRow("502") << 502 << QByteArray(R"({"error":"gateway"})") << message(VisionError::invalidResponse());
        QTest::newRow("no content") << 200 << QByteArray(R"({"profile":"x"})") << message(VisionError::invalidResponse());
        QTest::newRow("not JSON") << 200 << QByteArray("profile") << message(DecodingError::notJson);
        QTest::newRow("scoped with a number") << 200
                                              << QByteArray(R"({"content":"P.","anti_preferences":7,)"
                                                            R"("scoped_profiles":{"cards":"C.","forms":3}})")
                                              << "ok";
    }
    void edgeSynthesisAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);

        Fixture f;
        f.fake.on("POST", synthesizePath, raw(status, body));
        const auto result = await(f.service.synthesizeProfile(ProfileSynthesisInput{}, std::nullopt));
        if (outcome != "ok") {
            QVERIFY(!result);
            QCOMPARE(result.error().message(), outcome);
            return;
        }
        QVERIFY(result);
        QCOMPARE(result->profileText, "P.");
        QCOMPARE(result->antiPreferences, std::nullopt);
        QCOMPARE(result->scopedProfiles, std::nullopt);
    }
};

QTEST_MAIN(TestVisionService)
#include "tst_visionservice.moc"
