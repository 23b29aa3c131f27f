#include "Analytics.h"
#include "CloudSyncService.h"
#include "FakeBackendSession.h"
#include "InMemoryKeyStore.h"
#include "KeychainStore.h"
#include "NotificationCenter.h"
#include "RecordingAnalyticsClient.h"
#include "TokenBackfillService.h"
#include "UserDefaults.h"
#include "UuidText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using FakeBackendSession::await;

namespace {

const QString userA = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");
const QString userB = QStringLiteral("2B3C4D5E-0000-4000-8000-00000000000B");
const QString analyzePath = QStringLiteral("/functions/v1/analyze-image");
const QString chatPath = QStringLiteral("/v1/chat/completions");
const QString samplesPath = QStringLiteral("/rest/v1/samples");
const QString oneColour = QStringLiteral(R"({"colors":[{"hex":"#112233","role":"background"}]})");
const QString apiKey = QStringLiteral("sk-test-backfill-key");
constexpr qint64 day = 24 * 3600;

QUuid sampleId(int n)
{
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

Sample sample(int n, const QDateTime &createdAt)
{
    Sample s;
    s.id = sampleId(n);
    s.name = QStringLiteral("Design %1").arg(n);
    s.categoryName = QStringLiteral("Cards");
    s.screenshotPath = QStringLiteral("u/%1.png").arg(n);
    s.createdAt = createdAt;
    s.updatedAt = createdAt;
    return s;
}

QImage testImage()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// Screenshots: "gone.png" is missing, "slow.png" arrives after a second of the clock.
QCoro::Task<std::optional<QImage>> screenshot(ManualClock *clock, std::optional<QString> path)
{
    if (path == QStringLiteral("gone.png"))
        co_return std::nullopt;
    if (path == QStringLiteral("slow.png")) {
        Clock *waiting = clock;
        co_await waiting->sleep(std::chrono::seconds(1));
    }
    co_return testImage();
}

ScriptedResponse chatAnswer(const QString &content)
{
    return ScriptedResponse::json(QJsonObject{
        {"choices", QJsonArray{QJsonObject{{"message", QJsonObject{{"role", "assistant"}, {"content", content}}}}}}});
}

// The row the backend returns after a token update.
QJsonObject writtenRow(const RecordedRequest &r)
{
    const QString id = r.query.queryItemValue("id").mid(3);
    return {{"id", id}, {"user_id", userA}, {"name", "Written"}, {"category_name", "Cards"},
            {"tokens_data", r.json().toObject().value("tokens_data")}};
}

// A backfill service beside a cloud sync service, on a fake backend that analyses every image
// (through the service and OpenAI) and accepts every token update.
struct Fixture : FakeBackendSession::Session
{
    explicit Fixture(const QString &user = userA)
        : Session(user)
        , defaults(dir.filePath(QStringLiteral("defaults.ini")))
        , cloudSync(*client, clock, defaults, notifications)
        , backfill(environment())
    {
        cloudSync.setLibraryStore(&library);
        backfill.setCloudSyncService(&cloudSync);
        fake.setHandler([this](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (held.contains(r.path))
                return std::nullopt;
            if (r.path == analyzePath)
                return extractionFails ? ScriptedResponse::error(500, "", "down")
                                       : ScriptedResponse::json(QJsonObject{{"content", oneColour}});
            if (r.path == chatPath)
                return chatAnswer(oneColour);
            if (r.path == samplesPath && r.method == "PATCH")
                return ScriptedResponse::json(writtenRow(r));
            return ScriptedResponse::error(404, "", "no route");
        });
    }

    TokenBackfillService::Environment environment()
    {
        TokenBackfillService::Environment e;
        e.clock = &clock;
        e.screenshot = [clock = &clock](QUuid, std::optional<QString> path) { return screenshot(clock, path); };
        QUrl openAI = fake.url();
        openAI.setPath(QStringLiteral("/v1"));
        e.openAIBaseURL = openAI;
        return e;
    }

    QList<Sample> recent(int count, int from = 1) const
    {
        QList<Sample> list;
        for (int n = from; n < from + count; ++n)
            list.append(sample(n, clock.now().addSecs(-day)));
        return list;
    }

    // The ids of the samples whose tokens were written, in order.
    QList<QUuid> written() const
    {
        QList<QUuid> ids;
        for (const RecordedRequest &r : fake.requestsTo("PATCH", samplesPath))
            ids.append(QUuid(r.query.queryItemValue("id").mid(3)));
        return ids;
    }

    int extractions() const
    {
        return int(fake.requestsTo("POST", analyzePath).size() + fake.requestsTo("POST", chatPath).size());
    }

    bool finishes() { return QTest::qWaitFor([this] { return !backfill.isRunning(); }, 5000); }

    QTemporaryDir dir;
    UserDefaults defaults;
    NotificationCenter notifications;
    LibraryStore library;
    CloudSyncService cloudSync;
    TokenBackfillService backfill;
    QStringList held;
    bool extractionFails = false;
};

QList<QUuid> ids(const QList<Sample> &samples)
{
    QList<QUuid> list;
    for (const Sample &s : samples)
        list.append(s.id);
    return list;
}

using Edit = std::function<void(Sample &, const QDateTime &now)>;

} // namespace

Q_DECLARE_METATYPE(Edit)

class TestTokenBackfill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        keys = std::make_shared<InMemoryKeyStore>();
        KeychainStore::setSharedKeyStore(keys);
        analytics = std::make_shared<RecordingAnalyticsClient>();
        Analytics::setClient(analytics);
    }

    void cleanup()
    {
        Analytics::setClient(nullptr);
        KeychainStore::setSharedKeyStore(std::make_shared<InMemoryKeyStore>());
    }

    void selection_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("chosen");
        const auto age = [](qint64 seconds) {
            return Edit([seconds](Sample &s, const QDateTime &now) { s.createdAt = now.addSecs(-seconds); });
        };
        QTest::newRow("recent, no tokens") << Edit([](Sample &, const QDateTime &) {}) << true;
        QTest::newRow("exactly 45 days old") << age(45 * day) << false;
        QTest::newRow("one second younger") << age(45 * day - 1) << true;
        QTest::newRow("archived") << Edit([](Sample &s, const QDateTime &) { s.isArchived = true; }) << false;
        QTest::newRow("no screenshot path")
            << Edit([](Sample &s, const QDateTime &) { s.screenshotPath.reset(); }) << false;
        QTest::newRow("empty screenshot path")
            << Edit([](Sample &s, const QDateTime &) { s.screenshotPath = QString(); }) << false;
        QTest::newRow("has colours")
            << Edit([](Sample &s, const QDateTime &) { s.tokensData = oneColour.toUtf8(); }) << false;
        QTest::newRow("tokens without colours")
            << Edit([](Sample &s, const QDateTime &) { s.tokensData = R"({"colors":[],"fontSize":14})"; }) << true;
        QTest::newRow("analysis deferred")
            << Edit([](Sample &s, const QDateTime &) { s.tokensData = R"({"colors":[],"analysisDeferred":true})"; })
            << false;
        QTest::newRow("tokens that do not read")
            << Edit([](Sample &s, const QDateTime &) { s.tokensData = "{not json"; }) << true;
    }
    void selection()
    {
        QFETCH(Edit, edit);
        QFETCH(bool, chosen);
        Fixture f;
        Sample s = sample(1, f.clock.now().addSecs(-day));
        edit(s, f.clock.now());
        QCOMPARE(f.backfill.eligibleSamples({s}, f.clock.now()).size(), chosen ? 1 : 0);
    }

    void aRunTakesTheFirstThreeThenTheRest()
    {
        Fixture f;
        const QList<Sample> five = f.recent(5);
        QCOMPARE(ids(f.backfill.eligibleSamples(five, f.clock.now())), ids(five.first(3)));

        f.backfill.startIfNeeded(five);
        QVERIFY(f.backfill.isRunning());
        f.backfill.startIfNeeded(f.recent(2, 10)); // a sync during the run does nothing
        QVERIFY(f.finishes());
        QCOMPARE(f.written(), ids(five.first(3)));

        f.backfill.startIfNeeded(five);
        QVERIFY(f.finishes());
        QCOMPARE(f.written(), ids(five));
        QCOMPARE(f.extractions(), 5);

        // Every sample was tried: later syncs leave them alone.
        f.backfill.startIfNeeded(five);
        QVERIFY(!f.backfill.isRunning());
        QCOMPARE(f.extractions(), 5);
    }

    void tokensAreSavedForTheRunsAccount_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("storedKey");
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("hasByok");
        QTest::newRow("no key: through the service") << std::optional<QByteArray>() << analyzePath << false;
        QTest::newRow("empty key: through the service") << std::optional<QByteArray>("") << analyzePath << false;
        QTest::newRow("own key: straight to OpenAI") << std::optional<QByteArray>(apiKey.toUtf8()) << chatPath << true;
    }
    void tokensAreSavedForTheRunsAccount()
    {
        QFETCH(std::optional<QByteArray>, storedKey);
        QFETCH(QString, route);
        QFETCH(bool, hasByok);
        if (storedKey)
            QCOMPARE(await(keys->write("openai_api_key", *storedKey, false)), 0);
        Fixture f;
        f.backfill.startIfNeeded(f.recent(1));
        QVERIFY(f.finishes());

        QCOMPARE(f.fake.requests().size(), 2);
        QCOMPARE(f.fake.requests().at(0).path, route);
        const RecordedRequest save = f.fake.requests().at(1);
        QCOMPARE(save.method, "PATCH");
        QCOMPARE(save.rawQuery, "id=eq." + UuidText::upper(sampleId(1)) + "&user_id=eq." + userA + "&select=*");
        QCOMPARE(save.json().toObject().value("color_hexes").toArray(), QJsonArray{"#112233"});
        QCOMPARE(f.library.samples().size(), 1);

        QCOMPARE(analytics->captures().size(), 1);
        QCOMPARE(analytics->captures().first().event, "extraction_completed");
        const QVariantMap properties = analytics->captures().first().properties;
        QCOMPARE(properties.value("has_byok"), QVariant(hasByok));
        QCOMPARE(properties.value("source"), QVariant("backfill"));
    }

    void nobodySignedInStartsNothing()
    {
        Fixture f{QString()};
        f.backfill.startIfNeeded(f.recent(2));
        QVERIFY(!f.backfill.isRunning());
        QVERIFY(f.backfill.attemptedIDs().isEmpty());
        QVERIFY(f.fake.requests().isEmpty());
    }

    void failuresAreNotRetriedBeforeAReset()
    {
        Fixture f;
        f.extractionFails = true;
        QList<Sample> samples = f.recent(2);
        samples[1].screenshotPath = QStringLiteral("gone.png");
        f.backfill.startIfNeeded(samples);
        QVERIFY(f.finishes());
        QCOMPARE(f.extractions(), 1); // no screenshot, no extraction
        QVERIFY(f.written().isEmpty());
        QVERIFY(analytics->captures().isEmpty());
        QCOMPARE(f.backfill.attemptedIDs(), (QSet<QUuid>{sampleId(1), sampleId(2)}));

        f.extractionFails = false;
        f.backfill.startIfNeeded(samples);
        QVERIFY(!f.backfill.isRunning());
        QCOMPARE(f.extractions(), 1);

        f.backfill.reset();
        f.backfill.startIfNeeded(samples);
        QVERIFY(f.finishes());
        QCOMPARE(f.written(), QList<QUuid>{sampleId(1)});
    }

    void aResetDuringARunSavesNothing()
    {
        Fixture f;
        QList<Sample> first = f.recent(3);
        first[0].screenshotPath = QStringLiteral("slow.png"); // its screenshot takes a second
        const quint64 generation = f.backfill.generation();
        f.backfill.startIfNeeded(first);
        f.clock.advance(500);

        f.backfill.reset();
        QVERIFY(!f.backfill.isRunning());
        QCOMPARE(f.backfill.generation(), generation + 1);
        QVERIFY(f.backfill.attemptedIDs().isEmpty());

        // The next account's run starts while the old step still waits for its screenshot.
        QList<Sample> next = f.recent(1, 7);
        next[0].screenshotPath = QStringLiteral("slow.png");
        f.backfill.startIfNeeded(next);
        QSignalSpy finished(&f.backfill, &TokenBackfillService::runFinished);
        f.clock.advance(500); // the old step wakes: it goes no further and leaves the state alone
        QVERIFY(f.fake.requests().isEmpty());
        QVERIFY(f.backfill.isRunning());
        QCOMPARE(f.backfill.attemptedIDs(), QSet<QUuid>{sampleId(7)});

        f.clock.advance(500);
        QVERIFY(f.finishes());
        QCOMPARE(f.written(), QList<QUuid>{sampleId(7)});
        QCOMPARE(f.extractions(), 1);
        QCOMPARE(finished.count(), 1);
    }

    void anotherAccountSignedInDuringTheExtractionGetsNothing()
    {
        Fixture f;
        f.held = QStringList{analyzePath};
        f.backfill.startIfNeeded(f.recent(1));
        QVERIFY(f.fake.waitForRequests(1));
        f.signInAs(userB);
        f.fake.answerHeld(ScriptedResponse::json(QJsonObject{{"content", oneColour}}));
        QVERIFY(f.finishes());
        QVERIFY(f.written().isEmpty());
        QVERIFY(analytics->captures().isEmpty());
    }

private:
    std::shared_ptr<InMemoryKeyStore> keys;
    std::shared_ptr<RecordingAnalyticsClient> analytics;
};

QTEST_GUILESS_MAIN(TestTokenBackfill)
#include "tst_tokenbackfill.moc"
