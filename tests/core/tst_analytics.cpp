#include "BackendRoundTrip.h"
#include "Analytics.h"
#include "FakeBackend.h"
#include "HttpAnalyticsClient.h"
#include "JsonAssert.h"
#include "ManualClock.h"
#include "RecordingAnalyticsClient.h"
#include "UserDefaults.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString appVersion = QStringLiteral(VORLA_VERSION);
const QUuid userId("{3F2504E0-4F89-11D3-9A0C-0305E82C3301}");
const QString userDistinctId = QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301");

AnalyticsUser user(const QJsonObject &metadata = {}, std::optional<QString> email = QStringLiteral("ada@example.com"))
{
    return AnalyticsUser{userId, email, QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7, 890), Qt::UTC), metadata};
}

QJsonArray batchOf(const RecordedRequest &request)
{
    return request.json().toObject().value("batch").toArray();
}

} // namespace

class TestAnalytics : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<RecordingAnalyticsClient> m_recorder;
    ManualClock m_clock{QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 678), Qt::UTC)};
    QTemporaryDir m_dir;

    struct HttpFixture
    {
        FakeBackend backend;
        QNetworkAccessManager network;
        ManualClock clock{QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 678), Qt::UTC)};
        UserDefaults defaults;
        HttpAnalyticsClient client;

        HttpFixture(const QString &defaultsPath, HttpAnalyticsClient::Options options)
            : defaults(defaultsPath)
            , client((options.host = options.host.isEmpty() ? backend.url() : options.host, options),
                     &network, &clock, &defaults)
        {
        }
    };
    std::unique_ptr<HttpFixture> http(HttpAnalyticsClient::Options options = {})
    {
        if (options.apiKey.isNull())
            options.apiKey = "phc_test";
        static int n = 0;
        return std::make_unique<HttpFixture>(m_dir.filePath(QString("defaults-%1.ini").arg(++n)), options);
    }

private Q_SLOTS:
    void init()
    {
        m_recorder = std::make_shared<RecordingAnalyticsClient>();
        Analytics::setClient(m_recorder);
        Analytics::setClock(&m_clock);
    }
    void cleanup()
    {
        Analytics::setClient(nullptr);
        Analytics::setClock(nullptr);
    }

    void vocabularyIsFixed()
    {
        const QStringList expected{
        "app_opened",
        "signed_in",
        "signed_up",
        "signed_out",
        "onboarding_completed",
        "auth_viewed",
        "auth_started",
        "auth_completed",
        "auth_failed",
        "auth_email_entered",
        "auth_confirmation_shown",
        "onboarding_identity_viewed",
        "onboarding_identity_submitted",
        "onboarding_identity_completed",
        "onboarding_identity_failed",
        "collect_step_viewed",
        "collect_step_transitioned",
        "collect_design_saved",
        "collect_design_unsaved",
        "collect_continue_blocked",
        "collect_reminder_viewed",
        "collect_mcp_connect_clicked",
        "collect_onboarding_skipped",
        "collect_onboarding_completed",
        "collect_onboarding_viewed",
        "collect_mcp_prompt_copied",
        "onboarding_step_viewed",
        "push_permission_prompted",
        "push_permission_result",
        "vorla_active_usage",
        "capture_started",
        "capture_failed",
        "sample_imported",
        "sample_uploaded",
        "sample_saved",
        "library_opened",
        "extraction_completed",
        "profile_viewed",
        "portfolio_item_uploaded",
        "design_rated",
        "rating_save_failed",
        "vorla_judgment_started",
        "vorla_judgment_answer_saved",
        "vorla_judgment_evidence_added",
        "vorla_judgment_completed",
        "vorla_judgment_paused",
        "vorla_judgment_save_failed",
        "vorla_judgment_prompt_copied",
        "vorla_judgment_followup_shown",
        "vorla_judgment_nudge_shown",
        "vorla_judgment_nudge_tapped",
        "vorla_judgment_followup_answered",
        "vorla_judgment_followup_skipped",
        "mcp_connect_clicked",
        "mcp_manage_clicked",
        "mcp_prompt_copied",
        "profile_feedback_submitted",
        "reference_opened",
        "comment_posted",
        "design_annotation_saved",
        "design_annotation_started",
        "reference_mcp_request_copied",
        "screen_recording_opened",
        "screen_recording_started",
        "screen_recording_device_step",
        "screen_recording_cancelled",
        "screen_recording_failed",
        "screen_recording_finished",
        "screen_recording_trimmed",
        "screen_recording_discarded",
        "screen_recording_saved_to_file",
        "upload_flow_started",
        "upload_flow_saved",
        "upload_shared",
        "motion_upload_started",
        "motion_upload_failed",
        "motion_upload_hidden",
        "download_app_clicked",
        "download_app_prompt_viewed",
        "download_app_prompt_dismissed"
        };
        QStringList actual;
        for (const AnalyticsEvent event : allAnalyticsEvents())
            actual << wireName(event);
        QCOMPARE(actual, expected);
        QCOMPARE(wireName(AnalyticsEvent::vorlaActiveUsage), QStringLiteral("vorla_active_usage"));
        QCOMPARE(wireName(AnalyticsEvent::downloadAppPromptDismissed),
                 QStringLiteral("download_app_prompt_dismissed"));
    }

    void trackMergesTheCommonProperties_data()
    {
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<QVariantMap>("sent");
        QTest::newRow("none") << QVariantMap{}
                              << QVariantMap{{"platform", "macos"}, {"app_version", appVersion}};
        QTest::newRow("caller's platform stays")
            << QVariantMap{{"platform", "ios"}, {"count", 3}}
            << QVariantMap{{"platform", "ios"}, {"count", 3}, {"app_version", appVersion}};
        QTest::newRow("caller's app_version stays")
            << QVariantMap{{"app_version", "9"}}
            << QVariantMap{{"platform", "macos"}, {"app_version", "9"}};
    }
    void trackMergesTheCommonProperties()
    {
        QFETCH(QVariantMap, properties);
        QFETCH(QVariantMap, sent);
        Analytics::track(AnalyticsEvent::sampleSaved, properties);
        QCOMPARE(m_recorder->captures().size(), 1);
        QCOMPARE(m_recorder->captures().first().event, QStringLiteral("sample_saved"));
        QCOMPARE(m_recorder->captures().first().properties, sent);
    }

    void activeUsage()
    {
        Analytics::trackActiveUsage("foreground");
        QCOMPARE(m_recorder->captures().size(), 1);
        QCOMPARE(m_recorder->captures().first().event, QStringLiteral("vorla_active_usage"));
        QCOMPARE(m_recorder->captures().first().properties,
                 (QVariantMap{{"source", "macos"}, {"retention_surface", "macos_app"},
                              {"retention_event", true}, {"trigger", "foreground"},
                              {"platform", "macos"}, {"app_version", appVersion}}));
        QCOMPARE(m_recorder->captures().first().properties.value("retention_event").typeId(),
                 QMetaType::Bool);
    }

    void identifySetsThePersonProperties_data()
    {
        QTest::addColumn<QJsonObject>("metadata");
        QTest::addColumn<QVariantMap>("setOnce");
        const QVariantMap firstSeen{{"first_seen_macos_at", "2026-01-02T03:04:05Z"}};
        auto signup = [&](const QString &platform) {
            QVariantMap m = firstSeen;
            m.insert("signup_source", platform);
            m.insert("signup_platform", platform);
            m.insert("signup_at", "2025-03-04T05:06:07Z");
            return m;
        };
        QTest::newRow("ios") << QJsonObject{{"signup_platform", "ios"}} << signup("ios");
        QTest::newRow("web") << QJsonObject{{"signup_platform", "web"}} << signup("web");
        QTest::newRow("macos") << QJsonObject{{"signup_platform", "macos"}} << signup("macos");
        QTest::newRow("other text") << QJsonObject{{"signup_platform", "android"}} << firstSeen;
        QTest::newRow("other case") << QJsonObject{{"signup_platform", "iOS"}} << firstSeen;
        QTest::newRow("a number") << QJsonObject{{"signup_platform", 1}} << firstSeen;
        QTest::newRow("missing") << QJsonObject{} << firstSeen;
    }
    void identifySetsThePersonProperties()
    {
        QFETCH(QJsonObject, metadata);
        QFETCH(QVariantMap, setOnce);
        Analytics::identify(user(metadata), {{"username", "ada"}, {"email", "caller@example.com"}});

        QCOMPARE(m_recorder->identifies().size(), 1);
        const auto &identify = m_recorder->identifies().first();
        QCOMPARE(identify.distinctId, userDistinctId);
        QCOMPARE(identify.set, (QVariantMap{{"username", "ada"},
                                            {"email", "ada@example.com"},
                                            {"used_macos", true},
                                            {"last_seen_macos_at", "2026-01-02T03:04:05Z"},
                                            {"macos_app_version", appVersion}}));
        QCOMPARE(identify.setOnce, setOnce);
    }

    void userWithoutEmailIsIdentifiedWithEmptyText()
    {
        Analytics::identify(user({}, std::nullopt));
        Analytics::identify(user({}, std::nullopt));
        QCOMPARE(m_recorder->identifies().size(), 2);
        QCOMPARE(m_recorder->identifies().at(0).set.value("email"), QVariant(QString()));
        QCOMPARE(m_recorder->identifies().at(1).distinctId, userDistinctId);
    }

    void resetReachesTheClientAndNothingBreaksWithoutOne()
    {
        Analytics::reset();
        QCOMPARE(m_recorder->resetCount(), 1);
        Analytics::setClient(nullptr);
        Analytics::track(AnalyticsEvent::appOpened);
        Analytics::identify(user());
        Analytics::trackActiveUsage("foreground");
        Analytics::reset();
        QVERIFY(m_recorder->captures().isEmpty());
    }

    void configuredWithoutAProjectKeySendsNothing()
    {
        if (!qEnvironmentVariableIsEmpty("VORLA_ANALYTICS_KEY"))
            QSKIP("an analytics key is configured in this environment");
        Analytics::configure();
        auto *client = dynamic_cast<HttpAnalyticsClient *>(Analytics::client());
        QVERIFY(client);
        QVERIFY(!client->isEnabled());
        Analytics::track(AnalyticsEvent::appOpened);
        Analytics::identify(user());
        QCOMPARE(client->queuedCount(), 0);
    }

    // --- The HTTP batch client -------------------------------------------------------------

    void batchWireForm()
    {
        auto f = http();
        f->backend.on("POST", "/batch/", ScriptedResponse::json(QJsonObject{{"status", 1}}));
        f->client.registerSuperProperties({{"platform", "macos"}, {"app_version", "1.0"}});
        const QString anonymous = f->client.distinctId();
        QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
                    .match(anonymous).hasMatch());

        f->client.capture("app_opened", {{"platform", "ios"}});
        f->client.identify(userDistinctId, {{"email", "ada@example.com"}},
                           {{"first_seen_macos_at", "2026-01-02T03:04:05Z"}});
        f->client.capture("library_opened", {});
        QCOMPARE(f->client.queuedCount(), 3);
        QCoro::waitFor(f->client.flush());

        QCOMPARE(f->backend.requests().size(), 1);
        const RecordedRequest &request = f->backend.requests().first();
        QCOMPARE(request.method, QStringLiteral("POST"));
        QCOMPARE(request.path, QStringLiteral("/batch/"));
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        QCOMPARE(request.json().toObject().value("api_key").toString(), QStringLiteral("phc_test"));
        QJsonArray batch = batchOf(request);
        QCOMPARE(batch.size(), 3);
        for (int i = 0; i < batch.size(); ++i) {
            QJsonObject event = batch[i].toObject();
            QCOMPARE(event.value("timestamp").toString(), QStringLiteral("2026-01-02T03:04:05.678Z"));
            QCOMPARE(event.take("uuid").toString().size(), 36);
            event.remove("timestamp");
            batch[i] = event;
        }
        VORLA_COMPARE_JSON(batch, (QJsonArray{
            QJsonObject{{"event", "app_opened"}, {"distinct_id", anonymous},
                        {"properties", QJsonObject{{"platform", "ios"}, {"app_version", "1.0"}}}},
            QJsonObject{{"event", "$identify"}, {"distinct_id", userDistinctId},
                        {"properties", QJsonObject{
                            {"$set", QJsonObject{{"email", "ada@example.com"}}},
                            {"$set_once", QJsonObject{{"first_seen_macos_at", "2026-01-02T03:04:05Z"}}},
                            {"$anon_distinct_id", anonymous},
                            {"platform", "macos"}, {"app_version", "1.0"}}}},
            QJsonObject{{"event", "library_opened"}, {"distinct_id", userDistinctId},
                        {"properties", QJsonObject{{"platform", "macos"}, {"app_version", "1.0"}}}},
        }));
        QCOMPARE(f->client.queuedCount(), 0);
    }

    void analyticsOverHttp()
    {
        auto f = http();
        f->backend.on("POST", "/batch/", ScriptedResponse::json(QJsonObject{{"status", 1}}));
        Analytics::setClient(std::shared_ptr<AnalyticsClient>(&f->client, [](AnalyticsClient *) {}));
        Analytics::identify(user(QJsonObject{{"signup_platform", "web"}}), {{"username", "ada"}});
        Analytics::track(AnalyticsEvent::designRated, {{"rating", "love"}});
        QCoro::waitFor(f->client.flush());
        Analytics::setClient(nullptr);

        QCOMPARE(f->backend.requests().size(), 1);
        const QJsonArray batch = batchOf(f->backend.requests().first());
        QCOMPARE(batch.size(), 2);
        const QJsonObject identify = batch[0].toObject();
        QCOMPARE(identify.value("event").toString(), QStringLiteral("$identify"));
        QCOMPARE(identify.value("distinct_id").toString(), userDistinctId);
        VORLA_COMPARE_JSON(identify.value("properties").toObject().value("$set"),
                           (QJsonObject{{"username", "ada"}, {"email", "ada@example.com"},
                                        {"used_macos", true},
                                        {"last_seen_macos_at", "2026-01-02T03:04:05Z"},
                                        {"macos_app_version", appVersion}}));
        VORLA_COMPARE_JSON(identify.value("properties").toObject().value("$set_once"),
                           (QJsonObject{{"first_seen_macos_at", "2026-01-02T03:04:05Z"},
                                        {"signup_source", "web"}, {"signup_platform", "web"},
                                        {"signup_at", "2025-03-04T05:06:07Z"}}));
        const QJsonObject rated = batch[1].toObject();
        QCOMPARE(rated.value("event").toString(), QStringLiteral("design_rated"));
        QCOMPARE(rated.value("distinct_id").toString(), userDistinctId);
        VORLA_COMPARE_JSON(rated.value("properties"),
                           (QJsonObject{{"rating", "love"}, {"platform", "macos"},
                                        {"app_version", appVersion}}));
    }

    void sendsNothingWithoutAProjectKey()
    {
        HttpAnalyticsClient::Options options;
        options.apiKey = "";
        auto f = http(options);
        for (int i = 0; i < 30; ++i)
            f->client.capture("app_opened", {});
        f->client.identify(userDistinctId, {}, {});
        QCOMPARE(f->client.queuedCount(), 0);
        QCOMPARE(f->clock.pendingSleeps(), 0);
        f->clock.advance(120'000);
        QCoro::waitFor(f->client.flush());
        QVERIFY(f->backend.requests().isEmpty());
    }

    void flushesOnTheTimerAndWhenEnoughAreWaiting()
    {
        auto f = http();
        f->backend.on("POST", "/batch/", ScriptedResponse::json(QJsonObject{{"status", 1}}));
        f->client.capture("app_opened", {});
        f->clock.advance(29'999);
        QVERIFY(BackendRoundTrip::roundTrip(&f->network, f->backend.url()));
        QVERIFY(f->backend.requests().isEmpty());
        f->clock.advance(1);
        QVERIFY(f->backend.waitForRequests(1));
        QTRY_VERIFY(!f->client.isFlushing());
        QCOMPARE(f->client.queuedCount(), 0);

        for (int i = 0; i < 19; ++i)
            f->client.capture("sample_saved", {});
        QVERIFY(BackendRoundTrip::roundTrip(&f->network, f->backend.url()));
        QCOMPARE(f->backend.requests().size(), 1);
        f->client.capture("sample_saved", {}); // the 20th
        QVERIFY(f->backend.waitForRequests(2));
        QCOMPARE(batchOf(f->backend.requests().at(1)).size(), 20);
        QTRY_VERIFY(!f->client.isFlushing());
        QCOMPARE(f->client.queuedCount(), 0);
    }

    void failedBatchIsKeptWithinTheBoundAndRetried()
    {
        HttpAnalyticsClient::Options options;
        options.maxQueueSize = 5;
        options.flushAt = 100;
        auto f = http(options);
        f->backend.enqueue("POST", "/batch/", ScriptedResponse::empty(503));
        f->backend.enqueue("POST", "/batch/", ScriptedResponse::empty(429));
        f->backend.on("POST", "/batch/", ScriptedResponse::json(QJsonObject{{"status", 1}}));
        auto sentIn = [&](int request, const char *field) {
            QStringList values;
            for (const QJsonValue &event : batchOf(f->backend.requests().at(request)))
                values << event.toObject().value(field).toString();
            return values;
        };

        for (int i = 1; i <= 3; ++i)
            f->client.capture(QString("e%1").arg(i), {});
        QCoro::waitFor(f->client.flush()); // 503: kept
        QCoro::waitFor(f->client.flush()); // 429: kept
        QCOMPARE(f->client.queuedCount(), 3);
        // The retry repeats the same events, so the service can drop what it already took.
        QCOMPARE(sentIn(1, "uuid"), sentIn(0, "uuid"));
        QCOMPARE(sentIn(1, "event"), (QStringList{"e1", "e2", "e3"}));

        for (int i = 4; i <= 8; ++i)
            f->client.capture(QString("e%1").arg(i), {});
        QCOMPARE(f->client.queuedCount(), 5); // the oldest went

        QCoro::waitFor(f->client.flush());
        QCOMPARE(f->backend.requests().size(), 3);
        QCOMPARE(sentIn(2, "event"), (QStringList{"e4", "e5", "e6", "e7", "e8"}));
        QCOMPARE(f->client.queuedCount(), 0);
    }

    void offlineEventsStayBounded()
    {
        HttpAnalyticsClient::Options options;
        options.maxQueueSize = 4;
        options.flushAt = 100;
        options.host = QUrl("http://127.0.0.1:1"); // nothing listens there
        auto f = http(options);
        for (int i = 0; i < 10; ++i)
            f->client.capture("app_opened", {});
        QCoro::waitFor(f->client.flush());
        QCOMPARE(f->client.queuedCount(), 4);
    }

    void refusedBatchIsDropped()
    {
        auto f = http();
        f->backend.on("POST", "/batch/", ScriptedResponse::error(400, "invalid", "bad payload"));
        f->client.capture("app_opened", {});
        QTest::ignoreMessage(QtWarningMsg, "batch refused by the analytics service: 400");
        QCoro::waitFor(f->client.flush());
        QCOMPARE(f->backend.requests().size(), 1);
        QCOMPARE(f->client.queuedCount(), 0);
    }

    void anonymousIdPersistsUntilReset()
    {
        const QString path = m_dir.filePath("persist.ini");
        QNetworkAccessManager network;
        ManualClock clock;
        QString anonymous;
        {
            UserDefaults defaults(path);
            HttpAnalyticsClient client({"phc_test", QUrl("http://127.0.0.1:1")}, &network, &clock, &defaults);
            anonymous = client.distinctId();
            defaults.sync();
        }
        UserDefaults defaults(path);
        HttpAnalyticsClient client({"phc_test", QUrl("http://127.0.0.1:1")}, &network, &clock, &defaults);
        QCOMPARE(client.distinctId(), anonymous);

        client.identify(userDistinctId, {}, {});
        QCOMPARE(client.distinctId(), userDistinctId);
        client.reset();
        QVERIFY(client.distinctId() != anonymous);
        QVERIFY(client.distinctId() != userDistinctId);
        QCOMPARE(client.distinctId(), client.distinctId().toLower());
    }
};

QTEST_GUILESS_MAIN(TestAnalytics)
#include "tst_analytics.moc"
