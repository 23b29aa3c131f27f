// The background profile regeneration: when it may start, what it gathers and sends to
// synthesis, the profile it stores with its changelog, the skill export after the store, and
// how every run ends with the gate and the flag released.
#include "RegenerationFixture.h"

#include "JsonAssert.h"

#include <QSignalSpy>
#include <QTest>

using namespace CaptureTest;

namespace {

QStringList sampleNames(const QJsonValue &body)
{
    QStringList names;
    for (const QJsonValue &sample : body[QLatin1String("samples")].toArray())
        names.append(sample[QLatin1String("name")].toString());
    return names;
}

} // namespace

class TestProfileRegeneration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { ManualClock::flush(); }

    // MARK: Scheduling

    void schedulingChecksTheirBoundaries_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("starts");
        QTest::newRow("all checks pass") << "" << true;
        QTest::newRow("profile 899 s old") << "age 899" << false;
        QTest::newRow("profile 900 s old") << "age 900" << true;
        QTest::newRow("profile dated in the future") << "age -60" << false;
        QTest::newRow("batch queued") << "batch" << false;
        QTest::newRow("gate held by the profile page") << "gate" << false;
        QTest::newRow("generated profile waiting for its upload") << "pending" << false;
        QTest::newRow("library not loaded yet") << "library" << false;
        QTest::newRow("saves loading failed") << "saves" << false;
        QTest::newRow("no sync service") << "no sync" << false;
    }

    void schedulingChecksTheirBoundaries()
    {
        QFETCH(QString, situation);
        QFETCH(bool, starts);
        RegenerationFixture f;
        CloudSyncService *sync = f.sync.get();
        std::optional<QUuid> pageRequest;
        if (situation.startsWith("age "))
            f.holdProfile(situation.mid(4).toLongLong(), 0);
        else if (situation == "batch")
            f.capture->setBatchQueue({QUrl::fromLocalFile("/tmp/a.png")});
        else if (situation == "gate")
            pageRequest = sync->beginProfileGeneration();
        else if (situation == "pending")
            sync->setPendingGeneratedProfile(PendingGeneratedProfile{{}, {}, QUuid(AccountTest::userId)});
        else if (situation == "library")
            f.library.setHasCompletedInitialLoad(false);
        else if (situation == "saves") {
            f.fake.on("GET", "/rest/v1/saves", ScriptedResponse::error(500, "XX000", "down"));
            const auto done = AccountTest::launch(f.saved.refresh());
            f.settle([&done] { return *done; }, 0);
        } else if (situation == "no sync")
            sync = nullptr;
        QSignalSpy gate(f.sync.get(), &CloudSyncService::profileGenerationGateChanged);

        f.capture->scheduleProfileRegeneration(sync);

        QCOMPARE(f.capture->isAutoRegenerating(), starts);
        QCOMPARE(gate.size(), starts ? 1 : 0);
        if (pageRequest)
            QCOMPARE(f.sync->profileGenerationGate().requestID, pageRequest);
        f.settle([&f] { return !f.capture->isAutoRegenerating(); }, 0);
        QCOMPARE(f.syntheses().size(), starts ? 1 : 0);
    }

    void aSecondScheduleDuringARunStartsNothing()
    {
        RegenerationFixture f;
        f.capture->scheduleProfileRegeneration(f.sync.get());
        const std::optional<QUuid> first = f.sync->profileGenerationGate().requestID;
        f.capture->scheduleProfileRegeneration(f.sync.get());
        QCOMPARE(f.sync->profileGenerationGate().requestID, first);
        f.settle([&f] { return !f.capture->isAutoRegenerating(); }, 0);
        QCOMPARE(f.syntheses().size(), 1);
        QCOMPARE(f.upserts().size(), 1);
    }

    // MARK: Signals

    void newSignalsDecideWhetherTheRunGoesOn_data()
    {
        QTest::addColumn<int>("ratingTotal");
        QTest::addColumn<bool>("hasProfile");
        QTest::addColumn<bool>("synthesises");
        // Own designs 3 and saves 2 give 5 before ratings; the profile's base is 10.
        QTest::newRow("12 against 10") << 7 << true << false;
        QTest::newRow("13 against 10") << 8 << true << true;
        QTest::newRow("8 against 10 (designs removed)") << 3 << true << false;
        QTest::newRow("first profile from 5") << 0 << false << true;
    }

    void newSignalsDecideWhetherTheRunGoesOn()
    {
        QFETCH(int, ratingTotal);
        QFETCH(bool, hasProfile);
        QFETCH(bool, synthesises);
        RegenerationFixture f;
        if (hasProfile)
            f.holdProfile(3600, 10);
        f.script->summary = ratings(ratingTotal);

        QVERIFY(f.regenerate());

        QCOMPARE(f.syntheses().size(), synthesises ? 1 : 0);
        const QStringList fetches{"summary", "portfolio"};
        QCOMPARE(f.script->calls, synthesises ? fetches + QStringList({"feedback 3", "counts"}) : fetches);
        QVERIFY(!f.sync->isGeneratingProfile());
    }

    void tooFewSignalsGenerateNothingUntilOneMoreSave()
    {
        RegenerationFixture f(2, 1);
        f.script->summary = ratings(1);
        QVERIFY(f.regenerate());
        QVERIFY(f.syntheses().isEmpty());

        f.loadSaves({saveRow(1), saveRow(2)});
        QVERIFY(f.regenerate());
        QCOMPARE(f.syntheses().size(), 1);
        QCOMPARE(f.library.vorlaProfile()->sampleCountAtGeneration, 5);
    }

    void synthesisReceivesTheLibraryInOrder()
    {
        RegenerationFixture f(0, 2);
        f.library.setSamples({design(1, "Cards"), design(2, "Cards", false, true), design(3, "Cards"),
                              design(4, "Forms", true), design(5, "Cards")});
        f.script->summary = ratings(2);
        f.script->portfolio = QStringList{"Shop: dark cards"};
        f.script->feedback = {QJsonObject{{"rating", 1}, {"created_at", "2026-01-01T10:00:00Z"}}};
        f.script->ratedCounts = {{"Cards", 1}, {"Forms", 9}};

        QVERIFY(f.regenerate());

        const QList<RecordedRequest> sent = f.syntheses();
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = sent.first().json().toObject();
        // The favourite first, the archived design left out, then the saves.
        QCOMPARE(sampleNames(body), (QStringList{"Own 4", "Own 1", "Own 3", "Own 5", "Saved 1", "Saved 2"}));
        QCOMPARE(body["ratings_summary"]["total"].toInt(), 2);
        VORLA_COMPARE_JSON(body["portfolio_summary"], (QJsonObject{{"items", QJsonArray{"Shop: dark cards"}}}));
        QCOMPARE(body["feedback"].toArray().size(), 1);
        // Cards: 3 own + 2 saves + 1 rating; Forms: 1 own + 9 ratings.
        VORLA_COMPARE_JSON(body["scoped_categories"], (QJsonArray{"Cards", "Forms"}));
        // 4 designs, 2 saves, 2 ratings, 1 portfolio line.
        QCOMPARE(f.library.vorlaProfile()->sampleCountAtGeneration, 9);
    }

    void swipeInsightsOffKeepsTheRatingsOutButCountsThem()
    {
        RegenerationFixture f(1, 1);
        f.defaults.setBool("includeSwipeInsights", false);
        f.script->summary = ratings(40);
        f.script->ratedCounts = {{"Cards", 40}};

        QVERIFY(f.regenerate());

        const QJsonObject body = f.syntheses().value(0).json().toObject();
        QVERIFY(!body.contains("ratings_summary"));
        QVERIFY(!body.contains("scoped_categories"));
        QVERIFY(!f.script->calls.contains("counts"));
        QCOMPARE(f.library.vorlaProfile()->sampleCountAtGeneration, 42);
        QCOMPARE(f.exports.size(), 1);
        QCOMPARE(f.exports.first().config.ratingCount, 0);
        QVERIFY(!f.exports.first().config.includeSwipeInsights);
    }

    void swipeInsightsStoredAsTextCountAsOn()
    {
        RegenerationFixture f;
        f.defaults.setString("includeSwipeInsights", "no");
        f.script->summary = ratings(4);
        QVERIFY(f.regenerate());
        QCOMPARE(f.syntheses().value(0).json()["ratings_summary"]["total"].toInt(), 4);
        QCOMPARE(f.exports.value(0).config.ratingCount, 4);
    }

    void withoutAnOwnKeySynthesisGoesThroughTheService_data()
    {
        QTest::addColumn<QByteArray>("storedKey");
        QTest::newRow("no key") << QByteArray();
        QTest::newRow("empty key") << QByteArray("");
    }

    void withoutAnOwnKeySynthesisGoesThroughTheService()
    {
        QFETCH(QByteArray, storedKey);
        RegenerationFixture f;
        if (!storedKey.isNull()) {
            const auto written = AccountTest::launch(f.keys->write("openai_api_key", storedKey, false));
            QVERIFY(f.settle([&written] { return written->has_value(); }, 0));
        }
        QVERIFY(f.regenerate());
        const QList<RecordedRequest> sent = f.syntheses();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().header("Authorization"), QByteArray("Bearer fresh-access"));
        QCOMPARE(f.upserts().size(), 1);
    }

    // MARK: The stored profile

    void firstProfileStartsAtVersionOne()
    {
        RegenerationFixture f(4, 3);
        QVERIFY(f.regenerate());

        const std::optional<VorlaProfile> profile = f.library.vorlaProfile();
        QVERIFY(profile);
        QCOMPARE(profile->version, 1);
        QCOMPARE(profile->sampleCountAtGeneration, 7);
        QCOMPARE(profile->profileText, "Calm grids.");
        QCOMPARE(profile->generatedAt, f.clock.now());
        QCOMPARE(profile->changelog().size(), 1);
        QCOMPARE(profile->changelog().first().summary, "Added 7 vorla signals. Profile updated.");
        QCOMPARE(profile->antiPreferences, "- gradients");
        QCOMPARE(profile->scopedProfiles(), (QMap<QString, QString>{{"Cards", "Flat cards"}}));

        const QList<RecordedRequest> rows = f.upserts();
        QCOMPARE(rows.size(), 1);
        const QJsonObject row = rows.first().json().toObject();
        QCOMPARE(row["user_id"].toString(), AccountTest::userIdUpper);
        QCOMPARE(row["profile_text"].toString(), "Calm grids.");
        QCOMPARE(row["sample_count_at_generation"].toInt(), 7);
        QCOMPARE(row["is_stale"].toBool(), false);
        QVERIFY(!f.sync->pendingGeneratedProfile());
    }

    void anExistingProfileGetsTheNextVersion()
    {
        RegenerationFixture f;
        f.holdProfile(3600, 10);
        VorlaProfile held = *f.library.vorlaProfile();
        QList<VorlaProfile::ChangelogEntry> history;
        for (int v = 4; v >= 1 && history.size() < 10; --v)
            history.append({v, f.clock.now().addDays(-v), QStringLiteral("v%1").arg(v)});
        while (history.size() < 10)
            history.append({0, f.clock.now().addDays(-30), QStringLiteral("older %1").arg(history.size())});
        held.setChangelog(history);
        f.library.setVorlaProfile(held);
        f.script->summary = ratings(9); // 14 signals
        f.answerSynthesis({{"content", "New text"}});

        QVERIFY(f.regenerate());

        const VorlaProfile profile = *f.library.vorlaProfile();
        QCOMPARE(profile.id, held.id);
        QCOMPARE(profile.version, 5);
        QCOMPARE(profile.sampleCountAtGeneration, 14);
        const QList<VorlaProfile::ChangelogEntry> changelog = profile.changelog();
        QCOMPARE(changelog.size(), 10);
        QCOMPARE(changelog.first().summary, "Added 4 vorla signals. Profile updated.");
        QCOMPARE(changelog.first().version, 5);
        QCOMPARE(changelog.last().summary, history.at(8).summary); // the oldest dropped
        // No scoped profiles keep the old ones; no anti-preferences clear them.
        QCOMPARE(profile.scopedProfilesJSON, held.scopedProfilesJSON);
        QCOMPARE(profile.antiPreferences, std::nullopt);
    }

    // MARK: The skill export

    void exportFollowsTheStoredProfile()
    {
        RegenerationFixture f;
        const Project project{.id = designID(50), .name = "Shop"};
        f.library.setProjects({project});
        f.defaults.setBool("exportToCodex", false);
        QVERIFY(f.regenerate());

        QCOMPARE(f.exports.size(), 1);
        const SkillExportRequest &request = f.exports.first();
        QCOMPARE(request.samples.size(), 3);
        QCOMPARE(request.profileText, "Calm grids.");
        QCOMPARE(request.projects.size(), 1);
        QCOMPARE(request.projects.first().name, "Shop");
        QVERIFY(request.savedSample.id.isNull());
        QVERIFY(request.savedImagePNG.isEmpty());
        const VorlaExportConfig &config = request.config;
        QVERIFY(!config.exportToCodex);
        QVERIFY(config.exportToClaude);
        QCOMPARE(config.version, 1);
        QCOMPARE(config.antiPreferences, "- gradients");
        QCOMPARE(config.scopedProfiles, (QMap<QString, QString>{{"Cards", "Flat cards"}}));
        QCOMPARE(config.recentFeedback, std::nullopt);
        QCOMPARE(config.changelog, f.library.vorlaProfile()->changelog());
    }

    void aFailedStoreExportsNothingAndKeepsTheProfilePending()
    {
        RegenerationFixture f;
        f.holdProfile(3600, 0);
        const VorlaProfile old = *f.library.vorlaProfile();
        f.fake.on("POST", profilesPath, ScriptedResponse::error(500, "XX000", "database asleep"));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("The regenerated profile could not be saved"));

        QVERIFY(f.regenerate());

        QCOMPARE(f.upserts().size(), 1);
        QVERIFY(f.exports.isEmpty());
        QCOMPARE(f.library.vorlaProfile(), old);
        const std::optional<PendingGeneratedProfile> pending = f.sync->pendingGeneratedProfile();
        QVERIFY(pending);
        QCOMPARE(pending->userID, QUuid(AccountTest::userId));
        QCOMPARE(pending->profile.profileText, "Calm grids.");
        QCOMPARE(pending->profile.version, 5);
        QVERIFY(!f.sync->isGeneratingProfile());

        // The pending profile holds off the next run.
        f.clock.advance(3600 * 1000);
        f.capture->scheduleProfileRegeneration(f.sync.get());
        QVERIFY(!f.capture->isAutoRegenerating());
    }

    // MARK: Ends of a run

    void failedReadsAndSynthesisEndQuietly_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("ratings") << "ratings";
        QTest::newRow("portfolio") << "portfolio";
        QTest::newRow("synthesis") << "synthesis";
    }

    void failedReadsAndSynthesisEndQuietly()
    {
        QFETCH(QString, failure);
        RegenerationFixture f;
        f.script->summaryFails = failure == "ratings";
        f.script->portfolioFails = failure == "portfolio";
        if (failure == "synthesis")
            f.fake.on("POST", synthesizePath, ScriptedResponse::error(500, "", "down"));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("Profile regeneration stopped"));
        QSignalSpy running(f.capture.get(), &CaptureManager::isAutoRegeneratingChanged);

        QVERIFY(f.regenerate());

        QCOMPARE(running.size(), 2);
        QVERIFY(!f.sync->isGeneratingProfile());
        QVERIFY(f.upserts().isEmpty());
        QVERIFY(f.exports.isEmpty());
        QVERIFY(!f.library.vorlaProfile());
    }

    void signingOutDuringSynthesisSavesNothingAndFreesTheGate()
    {
        RegenerationFixture f;
        f.fake.on("POST", synthesizePath, ScriptedResponse::held());
        f.capture->scheduleProfileRegeneration(f.sync.get());
        QVERIFY(f.settle([&f] { return f.fake.heldCount() == 1; }, 0));

        const auto signedOut = AccountTest::launch(f.auth->signOut());
        QVERIFY(f.settle([&] { return *signedOut && !f.auth->currentUser(); }, 0));
        QVERIFY(f.sync->isGeneratingProfile()); // the gate is this run's until it ends
        f.fake.answerHeld(ScriptedResponse::json(QJsonObject{{"content", "Calm"}}));
        QVERIFY(f.settle([&f] { return !f.capture->isAutoRegenerating(); }, 0));

        QVERIFY(!f.sync->isGeneratingProfile());
        QVERIFY(f.upserts().isEmpty());
        QVERIFY(f.exports.isEmpty());
        QVERIFY(!f.sync->pendingGeneratedProfile());
    }

    void aResetGateDuringTheStoreEndsWithoutExport()
    {
        RegenerationFixture f;
        f.fake.on("POST", profilesPath, ScriptedResponse::held());
        f.capture->scheduleProfileRegeneration(f.sync.get());
        QVERIFY(f.settle([&f] { return f.fake.heldCount() == 1; }, 0));
        QVERIFY(f.sync->pendingGeneratedProfile());

        // Another generation took the gate after a reset (as after a sign-out and back in).
        f.sync->setProfileGenerationGate({});
        const std::optional<QUuid> other = f.sync->beginProfileGeneration();
        f.fake.answerHeld(ScriptedResponse::json(QJsonArray{}, 201));
        QVERIFY(f.settle([&f] { return !f.capture->isAutoRegenerating(); }, 0));

        QVERIFY(f.exports.isEmpty());
        QCOMPARE(f.sync->profileGenerationGate().requestID, other); // not the run's to free
        QVERIFY(f.sync->pendingGeneratedProfile());
    }

    void withoutReadersNothingStarts()
    {
        RegenerationFixture f;
        f.capture->profileRegenerator()->setSignalSources({});
        f.capture->scheduleProfileRegeneration(f.sync.get());
        QVERIFY(!f.capture->isAutoRegenerating());
        QVERIFY(!f.sync->isGeneratingProfile());
    }

    // MARK: Rules

    void scopedCategoriesNeedMoreThanFive_data()
    {
        QTest::addColumn<int>("own");
        QTest::addColumn<int>("saves");
        QTest::addColumn<int>("rated");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("4 + 2") << 4 << 2 << 0 << QStringList{"Cards"};
        QTest::newRow("4 + 1") << 4 << 1 << 0 << QStringList{};
        QTest::newRow("1 + 0 + 5 rated") << 1 << 0 << 5 << QStringList{"Cards"};
    }

    void scopedCategoriesNeedMoreThanFive()
    {
        QFETCH(int, own);
        QFETCH(int, saves);
        QFETCH(int, rated);
        QFETCH(QStringList, expected);
        QList<Sample> designs;
        for (int n = 0; n < own; ++n)
            designs.append(design(n, "Cards"));
        QList<SavedSample> saved(saves);
        for (SavedSample &save : saved)
            save.categoryName = "Cards";
        designs.append(design(99, "cards")); // names as stored, not normalised
        const std::optional<QStringList> scoped = ProfileGeneration::scopedCategories(
            designs, saved, {{"Cards", rated}}, ProfileGeneration::ScopedOrder::byName);
        QCOMPARE(scoped.value_or(QStringList()), expected);
    }
};

QTEST_MAIN(TestProfileRegeneration)
#include "tst_profileregeneration.moc"
