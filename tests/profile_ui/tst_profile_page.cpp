// The profile page's model: its derived values, the update (generation, save, skill export)
// and the retry of a failed save, the header's texts, the sources rows and the copy actions.
#include "ProfilePageFixture.h"

#include "LibraryNavigationRequest.h"
#include "SkillsExporter.h"
#include "RecordingPasteboard.h"
#include "RecordingUrlOpener.h"

#include <QSignalSpy>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QTimeZone>

using namespace ProfilePageTest;

namespace {

Sample datedDesign(int n, const QDateTime &createdAt, const QString &category = QStringLiteral("Forms"))
{
    Sample sample = design(n, category);
    sample.createdAt = createdAt;
    return sample;
}

SavedSample datedSave(int n, const QDateTime &savedAt, int designNumber = 0)
{
    SavedSample save;
    save.saveID = designID(300 + n);
    save.sampleID = designID(designNumber ? designNumber : 100 + n);
    save.name = QStringLiteral("Saved %1").arg(n);
    save.savedAt = savedAt;
    return save;
}

// The AI tools' exporter on the fixture's backend and account, downloading no image.
QCoro::Task<> exportWithSkillsExporter(SkillsExporter::Environment environment, SkillExportRequest request)
{
    const SkillsExporter exporter(std::move(environment));
    co_await exporter.exportSkills(std::move(request.samples), std::move(request.profileText),
                                   std::move(request.projects), std::move(request.config));
}

QCoro::Task<FetchedImageDataResult> noImage(QUrl)
{
    co_return std::unexpected(StorageImageError::Network);
}

QStringList evidenceNames(const QList<VorlaInsights::Reference> &references)
{
    QStringList names;
    for (const VorlaInsights::Reference &reference : references)
        names.append(reference.evidence->name);
    return names;
}

} // namespace

class TestProfilePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { ManualClock::flush(); }

    // MARK: Derived values

    void signalAndReferenceCounts_data()
    {
        QTest::addColumn<int>("own");
        QTest::addColumn<bool>("oneArchived");
        QTest::addColumn<int>("countedYours");
        QTest::addColumn<int>("countedRated");
        QTest::addColumn<int>("countedPortfolio");
        QTest::addColumn<int>("signals");
        QTest::addColumn<int>("references");
        QTest::addColumn<bool>("canUpdate");
        // One save throughout.
        QTest::newRow("4 own + 1 saved, nothing counted") << 4 << false << 0 << 0 << 0 << 5 << 5 << true;
        QTest::newRow("one of them archived") << 4 << true << 0 << 0 << 0 << 4 << 4 << false;
        QTest::newRow("yours counted 10, 3 in the store") << 3 << false << 10 << 0 << 0 << 11 << 11 << true;
        QTest::newRow("ratings and portfolio counted") << 1 << false << 1 << 6 << 2 << 10 << 4 << true;
    }

    void signalAndReferenceCounts()
    {
        QFETCH(int, own);
        QFETCH(bool, oneArchived);
        QFETCH(int, countedYours);
        QFETCH(int, countedRated);
        QFETCH(int, countedPortfolio);
        PageFixture f(own, 1);
        if (oneArchived) {
            QList<Sample> samples = f.library.samples();
            samples.first().isArchived = true;
            f.library.setSamples(samples);
        }
        if (countedYours || countedRated || countedPortfolio)
            f.setCounts(countedYours, 1, countedRated, countedPortfolio);

        QTEST(f.store->signalCount(), "signals");
        QTEST(f.store->referenceCount(), "references");
        QTEST(f.store->canUpdate(), "canUpdate");
    }

    void canUpdateFailsOnEachCheck_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("generation in flight") << "generating";
        QTest::newRow("generated profile waiting") << "pending";
        QTest::newRow("pause after an update") << "cooldown";
        QTest::newRow("library not loaded") << "library";
        QTest::newRow("saves loading") << "loading";
        QTest::newRow("saves failed") << "error";
    }

    void canUpdateFailsOnEachCheck()
    {
        QFETCH(QString, situation);
        PageFixture f;
        QVERIFY(f.store->canUpdate());
        if (situation == "generating")
            f.sync->beginProfileGeneration();
        else if (situation == "pending")
            f.sync->setPendingGeneratedProfile(PendingGeneratedProfile{{}, {}, QUuid(AccountTest::userId)});
        else if (situation == "cooldown")
            f.holdProfile(60, 5);
        else if (situation == "library")
            f.library.setHasCompletedInitialLoad(false);
        else if (situation == "loading") {
            f.fake.on("GET", "/rest/v1/saves", ScriptedResponse::held());
            const auto done = AccountTest::launch(f.saved.refresh());
            QVERIFY(f.settle([&f] { return f.saved.isLoading(); }, 0));
        } else if (situation == "error") {
            f.fake.on("GET", "/rest/v1/saves", ScriptedResponse::error(500, "XX000", "down"));
            const auto done = AccountTest::launch(f.saved.refresh());
            QVERIFY(f.settle([&done] { return *done; }, 0));
        }
        if (situation == "cooldown")
            f.store->refreshCooldown();
        QVERIFY(!f.store->canUpdate());
        QVERIFY(!f.store->updateProfile());
        QVERIFY(f.script->calls.isEmpty());
    }

    void newReferencesAreStrictlyLaterThanTheProfile()
    {
        PageFixture f(0, 0);
        f.holdProfile(3600, 5);
        const QDateTime generatedAt = f.library.vorlaProfile()->generatedAt;
        QCOMPARE(f.store->newReferenceCount(), 0);
        f.library.setSamples({datedDesign(1, generatedAt), datedDesign(2, generatedAt.addSecs(1)),
                              datedDesign(3, generatedAt.addSecs(-1))});
        QCOMPARE(f.store->newReferenceCount(), 1);
        QCOMPARE(f.store->freshCount(), 1);
        QVERIFY(!f.store->upToDate());
        QVERIFY(!f.store->needsUpdate()); // only 3 signals
    }

    void minutesUntilTheNextUpdate_data()
    {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("cooldown");
        QTest::newRow("10 minutes ago") << qint64(600000) << 5 << true;
        QTest::newRow("899.5 s ago") << qint64(899500) << 1 << true;
        QTest::newRow("900 s ago") << qint64(900000) << 0 << false;
        QTest::newRow("an hour ahead of the clock") << qint64(-3600000) << 15 << true;
    }

    void minutesUntilTheNextUpdate()
    {
        QFETCH(qint64, ageMs);
        PageFixture f;
        f.holdProfile(0, 5);
        VorlaProfile profile = *f.library.vorlaProfile();
        profile.generatedAt = f.clock.now().addMSecs(-ageMs);
        f.library.setVorlaProfile(profile);
        f.store->refreshCooldown();

        QTEST(f.store->minutesUntilNextUpdate(), "minutes");
        QTEST(f.store->regenCooldownActive(), "cooldown");
        QCOMPARE(f.store->nextUpdateText(), QStringLiteral("Next update in %1m").arg(f.store->minutesUntilNextUpdate()));
    }

    void aFutureProfileDateHoldsUpdatesForOnePauseAtMost()
    {
        PageFixture f;
        f.holdProfile(-86400, 5); // dated a day ahead
        f.store->refreshCooldown();
        QVERIFY(f.store->regenCooldownActive());
        f.clock.advance(899000);
        QVERIFY(f.store->regenCooldownActive());
        f.clock.advance(1000);
        QTRY_VERIFY(!f.store->regenCooldownActive());
    }

    void noProfileLeavesEverythingEmpty()
    {
        PageFixture f;
        f.store->refreshCooldown();
        QVERIFY(!f.store->hasProfileText());
        QVERIFY(!f.store->regenCooldownActive());
        QCOMPARE(f.store->minutesUntilNextUpdate(), 0);
        QCOMPARE(f.store->newReferenceCount(), 0);
        QVERIFY(!f.store->needsUpdate());

        f.holdProfile(3600, 5);
        VorlaProfile empty = *f.library.vorlaProfile();
        empty.profileText.clear();
        f.library.setVorlaProfile(empty);
        QVERIFY(!f.store->hasProfileText());
    }

    // The developer page's "Simulate Low Samples": no profile text and one sample short of a
    // profile while it is on; everything back when it is off again.
    void lowSamplesAreSimulated()
    {
        PageFixture f(10, 1);
        f.holdProfile(3600, 5);
        DeveloperFlags flags;
        f.store->setDeveloperFlags(&flags);
        QVERIFY(f.store->hasProfileText());
        QCOMPARE(f.store->signalCount(), 11);
        QSignalSpy derived(f.store.get(), &ProfilePageStore::derivedChanged);
        flags.setAdminSimulateLowSamples(true);
        QCOMPARE(derived.count(), 1);
        QCOMPARE(f.store->signalCount(), ProfilePageStore::requiredSamples - 1);
        QVERIFY(!f.store->hasProfileText());
        QCOMPARE(f.store->profileTextValue(), QString());
        QVERIFY(!f.store->canUpdate());
        flags.setAdminSimulateLowSamples(false);
        QCOMPARE(f.store->signalCount(), 11);
        QVERIFY(f.store->hasProfileText());
    }

    void needsUpdateWithNewItemsOrAStaleProfile()
    {
        PageFixture f;
        f.holdProfile(3600, 5);
        QVERIFY(f.store->canUpdate());
        QVERIFY(!f.store->needsUpdate());
        VorlaProfile stale = *f.library.vorlaProfile();
        stale.isStale = true;
        f.library.setVorlaProfile(stale);
        QVERIFY(f.store->needsUpdate());
        f.sync->beginProfileGeneration();
        QVERIFY(!f.store->needsUpdate());
    }

    // MARK: Insight references

    void ownCopiesBeatSavesAndTheNewestComeFirst()
    {
        const QDateTime day(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
        Sample favourite = datedDesign(1, day.addDays(-3));
        favourite.isFavorite = true;
        const QList<Sample> own{favourite, datedDesign(2, day.addDays(-1))};
        const QList<SavedSample> saves{datedSave(1, day), datedSave(2, day.addDays(-2), 2 /* design 2 */),
                                       datedSave(3, day.addDays(-5))};

        const QList<VorlaInsights::Reference> references
            = ProfilePageStore::insightReferences(own, saves, QStringLiteral("ann"));

        QCOMPARE(evidenceNames(references), (QStringList{"Saved 1", "Own 2", "Own 1", "Saved 3"}));
        QCOMPARE(references.at(1).evidence->ownerUsername, std::optional<QString>("ann"));
        QVERIFY(references.at(2).isFavorite);
        QVERIFY(!references.at(0).isFavorite);
    }

    void anOlderSignalsLoadFinishingLastIsDropped()
    {
        PageFixture f;
        // Without profile text the history reads nothing, and the counts' reads are answered:
        // only the signals' reads wait, and they leave connections free for the second load.
        const auto holdTextlessProfile = [&f](qint64 ageSeconds) {
            f.holdProfile(ageSeconds, 5);
            VorlaProfile profile = *f.library.vorlaProfile();
            profile.profileText.clear();
            f.library.setVorlaProfile(profile);
        };
        holdTextlessProfile(3600);
        f.fake.on("GET", "/rest/v1/portfolio_projects", ScriptedResponse::json(QJsonArray{}));
        f.fake.on("GET", "/rest/v1/portfolio_items", ScriptedResponse::json(QJsonArray{}));
        // Three of the first load's reads wait (leaving connections free); the reads of the
        // load for the newer profile are answered at once, so the first load finishes last.
        bool holding = true;
        int held = 0;
        f.fake.setHandler([&holding, &held](const RecordedRequest &) -> std::optional<ScriptedResponse> {
            if (holding && held < 3) {
                ++held;
                return std::nullopt;
            }
            return ScriptedResponse::json(QJsonArray{});
        });
        QSignalSpy assigned(f.store.get(), &ProfilePageStore::signalsChanged);
        f.store->appear();
        QVERIFY(f.settle([&f] { return f.fake.heldCount() == 3; }, 0));
        QVERIFY(assigned.isEmpty());
        holding = false;
        holdTextlessProfile(60);
        QVERIFY(f.settle([&assigned] { return assigned.size() == 1; }, 0));
        while (f.fake.heldCount() > 0)
            f.fake.answerHeld(ScriptedResponse::json(QJsonArray{}));
        f.settle([] { return false; }, 0, 50);
        QCOMPARE(assigned.size(), 1);
    }

    // MARK: Generation

    void aFirstUpdateParksSavesAndExportsTheProfile()
    {
        PageFixture f(4, 1);
        f.script->summary = ratings(20);
        f.script->portfolio = QStringList{"Shop: dark cards", "Blog: serif type"};
        QSignalSpy pending(f.sync.get(), &CloudSyncService::pendingGeneratedProfileChanged);

        QVERIFY(f.store->updateProfile());
        QVERIFY(f.store->isGenerating());
        QVERIFY(!f.store->canUpdate());
        QCOMPARE(f.store->headerSubtitle(), QStringLiteral("Updating your profile…"));
        QVERIFY(f.settle([&f] { return !f.sync->isGeneratingProfile(); }, 0));

        const std::optional<VorlaProfile> stored = f.library.vorlaProfile();
        QVERIFY(stored);
        QCOMPARE(stored->profileText, QStringLiteral("Calm grids."));
        QCOMPARE(stored->sampleCountAtGeneration, 27);
        QCOMPARE(stored->version, 1);
        QCOMPARE(stored->changelog().value(0).summary, QStringLiteral("Added 27 vorla signals. Profile updated."));
        QCOMPARE(f.upserts().size(), 1);
        QCOMPARE(pending.size(), 2); // parked, then dropped after the save
        QVERIFY(!f.sync->pendingGeneratedProfile());
        QVERIFY(!f.sync->isGeneratingProfile());

        QCOMPARE(f.exports.size(), 1);
        const SkillExportRequest &exported = f.exports.first();
        QCOMPARE(exported.samples.size(), 4);
        QCOMPARE(exported.profileText, std::optional<QString>("Calm grids."));
        QCOMPARE(exported.config.version, 1);
        QCOMPARE(exported.config.ratingCount, 20);
        QCOMPARE(exported.config.antiPreferences, std::optional<QString>("- gradients"));

        QVERIFY(f.store->regenCooldownActive());
        QVERIFY(!f.store->showsRetryBanner());
        f.clock.advance(899000);
        QVERIFY(f.store->regenCooldownActive());
        f.clock.advance(1000);
        QTRY_VERIFY(!f.store->regenCooldownActive());
    }

    void theAddedCountNeverDropsBelowZero()
    {
        PageFixture f(3, 2);
        f.holdProfile(3600, 40);
        f.script->summary = ratings(30);
        QVERIFY(f.update());
        QCOMPARE(f.library.vorlaProfile()->sampleCountAtGeneration, 35);
        QCOMPARE(f.library.vorlaProfile()->version, 5);
        QCOMPARE(f.library.vorlaProfile()->changelog().value(0).summary,
                 QStringLiteral("Added 0 vorla signals. Profile updated."));
        // The stored scoped profiles stay when the result brings none.
        f.answerSynthesis(QJsonObject{{"content", "Again"}});
        f.clock.advance(900000);
        QTRY_VERIFY(!f.store->regenCooldownActive());
        QVERIFY(f.update());
        QCOMPARE(f.library.vorlaProfile()->scopedProfilesJSON, std::optional<QString>("{\"Cards\":\"Flat cards\"}"));
        QCOMPARE(f.library.vorlaProfile()->antiPreferences, std::nullopt);
    }

    void swipeInsightsSwitchedOffInTheSettings()
    {
        PageFixture f(3, 2);
        {
            UserDefaults settings(f.dir.filePath(QStringLiteral("defaults.ini")));
            settings.setBool(ProfilePageStore::includeSwipeInsightsKey, false);
        }
        UserDefaults reopened(f.dir.filePath(QStringLiteral("defaults.ini")));
        ProfilePageStore::Environment environment = f.store->environment();
        environment.defaults = &reopened;
        ProfilePageStore store(environment);
        store.setLibraryStore(&f.library);
        store.setCloudSync(f.sync.get());
        store.setAuthManager(f.auth);
        store.setSavedSamplesService(&f.saved);
        f.script->summary = ratings(10);
        f.script->ratedCounts = {{"Forms", 9}};

        QVERIFY(store.updateProfile());
        QVERIFY(f.settle([&f] { return !f.sync->isGeneratingProfile(); }, 0));

        QCOMPARE(f.script->calls, (QStringList{"summary", "portfolio", "feedback 3"}));
        const QJsonObject body = f.syntheses().value(0).json().toObject();
        QVERIFY(!body.contains("ratings_summary"));
        QVERIFY(!body.contains("scoped_categories"));
        QCOMPARE(f.library.vorlaProfile()->sampleCountAtGeneration, 15);
        QCOMPARE(f.exports.value(0).config.ratingCount, 0);
    }

    void scopedCategories_data()
    {
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<int>("ratedCards");
        QTest::addColumn<QStringList>("scoped");
        const QStringList fiveCards{"Cards", "Cards", "Cards", "Cards", "Cards"};
        QTest::newRow("5 own + 1 rated") << fiveCards << 1 << QStringList{"Cards"};
        QTest::newRow("5 own, none rated") << fiveCards << 0 << QStringList{};
        QTest::newRow("case apart") << (fiveCards + QStringList{"cards"}) << 0 << QStringList{};
        QTest::newRow("first seen first") << (QStringList(6, "Tables") + fiveCards) << 1
                                          << QStringList{"Tables", "Cards"};
    }

    void scopedCategories()
    {
        QFETCH(QStringList, own);
        QFETCH(int, ratedCards);
        QFETCH(QStringList, scoped);
        QList<Sample> samples;
        for (int n = 0; n < own.size(); ++n)
            samples.append(design(n + 1, own.at(n)));
        QHash<QString, int> rated;
        if (ratedCards)
            rated.insert(QStringLiteral("Cards"), ratedCards);
        rated.insert(QStringLiteral("Tables"), 5);

        const std::optional<QStringList> result
            = ProfileGeneration::scopedCategories(samples, {}, rated, ProfileGeneration::ScopedOrder::firstSeen);
        QCOMPARE(result.value_or(QStringList()), scoped);
        QCOMPARE(result.has_value(), !scoped.isEmpty());
    }

    void scopedCategoriesReachTheSynthesis()
    {
        PageFixture f(0, 1);
        QList<Sample> samples;
        for (int n = 1; n <= 5; ++n)
            samples.append(design(n, QStringLiteral("Cards")));
        f.library.setSamples(samples);
        f.script->ratedCounts = {{"Cards", 1}};
        QVERIFY(f.update());
        QCOMPARE(f.syntheses().value(0).json()["scoped_categories"].toArray(), (QJsonArray{"Cards"}));
    }

    void aFailingSynthesisShowsItsTextWithoutRetry()
    {
        PageFixture f;
        f.holdProfile(3600, 5);
        const VorlaProfile before = *f.library.vorlaProfile();
        f.fake.on("POST", synthesizePath, ScriptedResponse::error(500, "XX000", "Synthesis offline"));

        QVERIFY(f.update());

        QVERIFY(f.store->showsRetryBanner());
        QVERIFY(!f.store->profileError().value_or(QString()).isEmpty());
        QCOMPARE(f.store->retryBannerText(), *f.store->profileError());
        QVERIFY(!f.store->hasPendingProfile());
        QVERIFY(!f.store->regenCooldownActive());
        QCOMPARE(*f.library.vorlaProfile(), before);
        QVERIFY(f.store->canUpdate());
        // The next update hides the message while it runs.
        f.answerSynthesis();
        QVERIFY(f.store->updateProfile());
        QVERIFY(!f.store->profileError());
        QVERIFY(f.settle([&f] { return !f.sync->isGeneratingProfile(); }, 0));
    }

    void aFailingRatingReadEndsTheRun()
    {
        PageFixture f;
        f.script->summaryFails = true;
        QVERIFY(f.update());
        QCOMPARE(f.store->profileError(), std::optional<QString>("ratings down"));
        QVERIFY(f.syntheses().isEmpty());
    }

    void signingOutDuringTheSynthesisDropsTheRun()
    {
        PageFixture f;
        f.fake.on("POST", synthesizePath, ScriptedResponse::held());
        QVERIFY(f.store->updateProfile());
        QVERIFY(f.settle([&f] { return f.fake.heldCount() == 1; }, 0));

        const auto signedOut = AccountTest::launch(f.auth->signOut());
        QVERIFY(f.settle([&] { return *signedOut && !f.auth->currentUser(); }, 0));
        f.fake.answerHeld(ScriptedResponse::json(QJsonObject{{"content", "Calm"}}));
        QVERIFY(f.settle([&f] { return !f.sync->isGeneratingProfile(); }, 0));

        QVERIFY(f.upserts().isEmpty());
        QVERIFY(f.exports.isEmpty());
        QVERIFY(!f.sync->pendingGeneratedProfile());
        QVERIFY(!f.store->profileError());
        QVERIFY(!f.store->showsRetryBanner());
    }

    void closingThePageMidRunStillFreesTheGate()
    {
        PageFixture f;
        f.fake.on("POST", synthesizePath, ScriptedResponse::held());
        QVERIFY(f.store->updateProfile());
        QVERIFY(f.settle([&f] { return f.fake.heldCount() == 1; }, 0));
        f.store.reset();
        f.fake.answerHeld(ScriptedResponse::json(QJsonObject{{"content", "Calm"}}));
        QVERIFY(f.settle([&f] { return !f.sync->isGeneratingProfile(); }, 0));
        // The run goes on without the page: the profile is saved and exported.
        QCOMPARE(f.upserts().size(), 1);
        QCOMPARE(f.exports.size(), 1);
    }

    void anUpdateWhileTheGateIsHeldDoesNothing()
    {
        PageFixture f;
        const std::optional<QUuid> other = f.sync->beginProfileGeneration();
        QVERIFY(!f.store->updateProfile());
        QCOMPARE(f.sync->profileGenerationGate().requestID, other);
        QVERIFY(f.script->calls.isEmpty());
    }

    // MARK: Saving and retrying

    void aFailedSaveIsKeptAndCanBeRetried()
    {
        PageFixture f;
        f.fake.on("POST", profilesPath, ScriptedResponse::error(503, "XX000", "Saving offline"));

        QVERIFY(f.update());

        QCOMPARE(f.store->profileError(), std::optional<QString>(ProfilePageStore::saveFailureMessage()));
        QCOMPARE(f.store->retryBannerText(),
                 QStringLiteral("Your profile was generated, but couldn’t be saved to your account. Retry saving to "
                                "add it. We’ll keep the result ready while Vorla is open."));
        QVERIFY(f.sync->pendingGeneratedProfile());
        QVERIFY(!f.sync->isGeneratingProfile());
        QVERIFY(f.store->showsRetryBanner());
        QVERIFY(f.store->hasPendingProfile());
        QVERIFY(!f.store->canUpdate());
        QVERIFY(f.exports.isEmpty());
        QVERIFY(!f.store->regenCooldownActive());
        QVERIFY(!f.library.vorlaProfile());

        // Still offline: the message again, the profile still waiting.
        f.store->retrySavingProfile();
        QVERIFY(!f.store->profileError()); // hidden while the save runs
        QVERIFY(f.settle([&f] { return !f.sync->isGeneratingProfile(); }, 0));
        QVERIFY(f.store->profileError());
        QVERIFY(f.sync->pendingGeneratedProfile());
        QCOMPARE(f.syntheses().size(), 1);

        f.fake.on("POST", profilesPath, ScriptedResponse::json(QJsonArray{}, 201));
        f.store->retrySavingProfile();
        QVERIFY(f.settle([&f] { return !f.sync->isGeneratingProfile(); }, 0));

        QVERIFY(!f.store->profileError());
        QVERIFY(!f.sync->pendingGeneratedProfile());
        QVERIFY(!f.store->showsRetryBanner());
        QCOMPARE(f.library.vorlaProfile()->profileText, QStringLiteral("Calm grids."));
        QCOMPARE(f.exports.size(), 1);
        QCOMPARE(f.syntheses().size(), 1);
        QVERIFY(f.store->regenCooldownActive());
        f.clock.advance(900000);
        QTRY_VERIFY(!f.store->regenCooldownActive());
    }

    void theSkillFilesAreRewrittenInTheHomeFolders()
    {
        PageFixture f;
        SkillsExporter::Environment environment;
        environment.backend = [&f] { return f.client.get(); };
        environment.currentUserId = [] { return AccountTest::userId; };
        environment.keychain = [] { return KeychainStore::shared(); };
        environment.fetchImageData = &noImage;
        environment.clock = &f.clock;
        f.store->setSkillExport([environment](SkillExportRequest request) {
            return exportWithSkillsExporter(environment, std::move(request));
        });

        QVERIFY(f.update());

        for (const char *folder : {".agents/skills/vorla", ".claude/skills/vorla", ".cursor/skills/vorla"}) {
            QFile document(QDir::home().filePath(QLatin1String(folder) + QStringLiteral("/SKILL.md")));
            QVERIFY2(document.open(QIODevice::ReadOnly), qPrintable(document.fileName()));
            QVERIFY(document.readAll().contains("Calm grids."));
        }
    }

    void aWaitingProfileWithoutErrorShowsTheReadyMessage()
    {
        PageFixture f;
        f.sync->setPendingGeneratedProfile(PendingGeneratedProfile{{}, {}, QUuid(AccountTest::userId)});
        QVERIFY(f.store->showsRetryBanner());
        QCOMPARE(f.store->retryBannerText(), QStringLiteral("Your generated profile is ready to save to your "
                                                            "account. Retry saving to add it."));
        // Hidden while a generation holds the gate; a retry then does nothing.
        const std::optional<QUuid> other = f.sync->beginProfileGeneration();
        QVERIFY(!f.store->showsRetryBanner());
        f.store->retrySavingProfile();
        f.settle([] { return false; }, 0, 20);
        QVERIFY(f.upserts().isEmpty());
        QCOMPARE(f.sync->profileGenerationGate().requestID, other);
    }

    void anotherAccountsWaitingProfileIsNotSaved()
    {
        PageFixture f;
        f.sync->setPendingGeneratedProfile(PendingGeneratedProfile{{}, {}, QUuid::createUuid()});
        f.store->retrySavingProfile();
        f.settle([] { return false; }, 0, 20);
        QVERIFY(f.upserts().isEmpty());
        QVERIFY(!f.sync->isGeneratingProfile());
    }

    // MARK: Header

    void updateButtonFollowsThePause_data()
    {
        QTest::addColumn<bool>("cooldown");
        QTest::addColumn<bool>("generating");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("pause, idle") << true << false << false << false << "Update profile" << false;
        QTest::newRow("pause, generating") << true << true << false << true << "Updating…" << false;
        QTest::newRow("generating") << false << true << false << true << "Updating…" << false;
        QTest::newRow("idle, needs update") << false << false << true << false << "Update profile" << true;
        QTest::newRow("idle") << false << false << false << true << "Update profile" << true;
    }

    void updateButtonFollowsThePause()
    {
        QFETCH(bool, cooldown);
        QFETCH(bool, generating);
        QFETCH(bool, stale);
        PageFixture f;
        f.holdProfile(cooldown ? 180 : 3600, 5);
        VorlaProfile profile = *f.library.vorlaProfile();
        profile.isStale = stale;
        f.library.setVorlaProfile(profile);
        f.store->refreshCooldown();
        if (generating)
            f.sync->beginProfileGeneration();

        QTEST(f.store->showsUpdateButton(), "shown");
        QTEST(f.store->updateButtonTitle(), "title");
        QTEST(f.store->canUpdate(), "enabled");
    }

    void subtitleTellsTheAgeAndTheNextUpdate()
    {
        PageFixture f;
        f.holdProfile(180, 5);
        f.store->refreshCooldown();
        QCOMPARE(f.store->headerSubtitle(), QStringLiteral("Updated 3 minutes ago · Next update in 12m"));
        f.clock.advance(720000);
        QTRY_VERIFY(!f.store->regenCooldownActive());
        QCOMPARE(f.store->headerSubtitle(), QStringLiteral("Updated 15 minutes ago"));
    }

    void shareLinkKeepsTheUsernameInOnePiece_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("link");
        QTest::newRow("plain") << "ann" << "https://vorla.test" << "https://vorla.test/ref/ann";
        QTest::newRow("slash and query") << "a/b?c" << "https://vorla.test/" << "https://vorla.test/ref/a%2Fb%3Fc";
        QTest::newRow("no username") << "" << "https://vorla.test" << "";
        QTest::newRow("no host") << "ann" << "" << "";
    }

    void shareLinkKeepsTheUsernameInOnePiece()
    {
        QFETCH(QString, username);
        QFETCH(QString, host);
        QFETCH(QString, link);
        const QUrl url = ProfilePageStore::shareURL(username, QUrl(host));
        QCOMPARE(QString::fromLatin1(url.toEncoded()), link);
    }

    void shareUsesTheSignedInUsername()
    {
        PageFixture f;
        QCOMPARE(f.store->shareURL(), QUrl(QStringLiteral("https://vorla.test/ref/ann")));
        QCOMPARE(f.store->shareSubject(), QStringLiteral("My vorla"));
        QCOMPARE(f.store->shareMessage(), QStringLiteral("My vorla, written by Vorla. What’s yours?"));
    }

    // MARK: Sources rows

    void sourcesRowsBeforeTheSignalsLoad()
    {
        PageFixture f(3, 0);
        const QList<VorlaSource> rows = f.store->sources();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).id, QStringLiteral("references"));
        QCOMPARE(rows.at(0).detail, QStringLiteral("3 uploaded · 0 saved"));
        QCOMPARE(rows.at(0).icon, QStringLiteral("vorla-collections"));
        QCOMPARE(rows.at(1).detail, QStringLiteral("0 liked · 0 passed"));
        QCOMPARE(rows.at(2).detail, QStringLiteral("Pin a detail on a design and say why you like it."));
        QCOMPARE(rows.at(2).badge, std::optional<QString>("Strongest signal"));
        QCOMPARE((QStringList{rows.at(0).actionTitle, rows.at(1).actionTitle, rows.at(2).actionTitle}),
                 (QStringList{"Upload", "Swipe", "Annotate"}));
        QVERIFY(f.store->upToDate());
    }

    void sourcesRowsWithLoadedSignals()
    {
        PageFixture f(3, 1);
        f.setCounts(3, 1, 0, 2);
        VorlaProfileSignals loaded;
        loaded.reactions = 12;
        loaded.positive = 9;
        loaded.negative = 3;
        loaded.newSwipes = 2;
        loaded.latestNote = QStringLiteral("The \"quiet\" header");
        loaded.feedback = 0;
        loaded.loaded = true;
        f.store->setProfileSignals(loaded);

        const QList<VorlaSource> rows = f.store->sources();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(0).detail, QStringLiteral("3 uploaded · 1 saved · 2 portfolio"));
        QCOMPARE(rows.at(1).count, 12);
        QCOMPARE(rows.at(1).fresh, 2);
        QCOMPARE(rows.at(1).detail, QStringLiteral("9 liked · 3 passed"));
        QCOMPARE(rows.at(2).detail, QStringLiteral("Latest: “The \"quiet\" header”"));
        QCOMPARE(rows.at(3).id, QStringLiteral("feedback"));
        QCOMPARE(rows.at(3).count, 0);
        QVERIFY(!rows.at(3).opens);
        QCOMPARE(rows.at(3).actionTitle, QStringLiteral("Review"));
        QCOMPARE(rows.at(3).detail,
                 QStringLiteral("Tell your AI tools what they got right or wrong, and they’ll save it here."));
        QVERIFY(!f.store->upToDate());
    }

    void sourcesActionsLeadToTheirPages()
    {
        PageFixture f;
        RecordingUrlOpener opener;
        f.posted.clear();
        f.postedObjects.clear();
        VorlaProfileSignals loaded;
        loaded.feedback = 1;
        f.store->setProfileSignals(loaded);

        f.store->openSource(QStringLiteral("references"));
        f.store->triggerSourceAction(QStringLiteral("references"));
        f.store->openSource(QStringLiteral("swipes"));
        f.store->triggerSourceAction(QStringLiteral("swipes"));
        f.store->openSource(QStringLiteral("annotations"));
        f.store->triggerSourceAction(QStringLiteral("annotations"));
        f.store->openSource(QStringLiteral("feedback"));
        f.store->triggerSourceAction(QStringLiteral("feedback"));

        QCOMPARE(f.posted, (QStringList{"openLibraryWithFilter", "openLibraryUpload", "openRateView", "openRateView",
                                        "vorlaOpenAnnotations", "openLibraryWithFilter"}));
        const std::optional<LibraryNavigationRequest> request = LibraryNavigationRequest::fromVariant(f.postedObjects.at(0));
        QVERIFY(request);
        QCOMPARE(request->libraryTab, std::optional<LibraryTab::Value>(LibraryTab::allSaves));
        QVERIFY(!request->category && !request->collectionID && !request->portfolioProjectID && !request->portfolioItemID);
        QCOMPARE(LibraryNavigationRequest::fromVariant(f.postedObjects.at(5)), request);
        QCOMPARE(opener.opened(), (QList<QUrl>{QUrl(QStringLiteral("https://vorla.test/mcp/activity?tab=feedback"))}));

        // With a design to annotate, "Annotate" opens its reference page on its annotations.
        loaded.annotateTarget = VorlaEvidence{designID(7), QStringLiteral("Checkout"), QStringLiteral("u/7.png"),
                                               QStringLiteral("bo")};
        f.store->setProfileSignals(loaded);
        f.store->triggerSourceAction(QStringLiteral("annotations"));
        QCOMPARE(f.posted.last(), QStringLiteral("vorlaOpenReferenceEntry"));
        const ReferenceEntry entry = f.postedObjects.last().value<ReferenceEntry>();
        QCOMPARE(entry.id, designID(7));
        QCOMPARE(entry.origin, QStringLiteral("My Vorla"));
        QVERIFY(entry.opensAnnotations);
    }

    // MARK: Copying

    void promptEndsWithTheConnectPage()
    {
        PageFixture f;
        RecordingPasteboard pasteboard;
        f.store->copyPrompt();
        QCOMPARE(pasteboard.texts().value(0),
                 QStringLiteral("Use my Vorla profile to guide the page I’m working on. Retrieve the context from "
                                "Vorla before making changes. Apply the relevant typography, spacing and layout "
                                "choices to my project. If Vorla isn’t connected here or the context is "
                                "unavailable, don’t guess: tell me what is missing and that I can connect Vorla at "
                                "vorla.test/mcp/connect."));
        QCOMPARE(f.store->copiedNotice(), std::optional<QString>("Prompt copied. Paste it into your AI tool."));
    }

    void aSecondCopyReplacesTheNoticeAndClearsItLater()
    {
        PageFixture f;
        RecordingPasteboard pasteboard;
        f.holdProfile(3600, 5);
        VorlaProfile profile = *f.library.vorlaProfile();
        profile.profileText = QStringLiteral("**The user prefers** calm grids.");
        f.library.setVorlaProfile(profile);

        f.store->copyProfile();
        QCOMPARE(f.store->copiedNotice(), std::optional<QString>("Profile copied"));
        QCOMPARE(pasteboard.texts().value(0), VorlaProfileSignals::parseProfileText(profile.profileText).text);
        QVERIFY(pasteboard.texts().value(0) != profile.profileText);
        f.clock.advance(1500);
        f.store->copyPrompt();
        f.clock.advance(600); // the first notice's two seconds are over
        ManualClock::flush();
        QCOMPARE(f.store->copiedNotice(), std::optional<QString>("Prompt copied. Paste it into your AI tool."));
        f.clock.advance(1400);
        QTRY_VERIFY(!f.store->copiedNotice());
    }
};

QTEST_MAIN(TestProfilePage)
#include "tst_profile_page.moc"
