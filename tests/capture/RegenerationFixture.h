#pragma once

#include "CaptureSaveFixture.h"
#include "InMemoryKeyStore.h"
#include "KeychainStore.h"
#include "ProfileRegenerator.h"
#include "SavedSamplesService.h"

#include <QSignalSpy>

namespace CaptureTest {

inline QUuid designID(int n)
{
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

inline Sample design(int n, const QString &category = QStringLiteral("Forms"), bool favourite = false,
                     bool archived = false)
{
    Sample sample;
    sample.id = designID(n);
    sample.name = QStringLiteral("Own %1").arg(n);
    sample.categoryName = category;
    sample.isFavorite = favourite;
    sample.isArchived = archived;
    return sample;
}

// A save of design 100 + n (someone else's) in `category`.
inline QJsonObject saveRow(int n, const QString &category = QStringLiteral("Cards"))
{
    return {{"id", UuidText::lower(designID(n))},
            {"sample_id", UuidText::lower(designID(100 + n))},
            {"created_at", "2025-03-01T10:00:00.000Z"},
            {"samples", QJsonObject{{"id", UuidText::lower(designID(100 + n))}, {"is_public", true},
                                    {"name", QStringLiteral("Saved %1").arg(n)}, {"category_name", category}}}};
}

// What the rating readers answer, and the order they were asked in.
struct SignalScript
{
    std::optional<RatingsSummary> summary;
    bool summaryFails = false;
    std::optional<QStringList> portfolio;
    bool portfolioFails = false;
    QList<QJsonObject> feedback;
    QHash<QString, int> ratedCounts;
    QStringList calls;
};

inline QCoro::Task<ProfileSignalSources::Read<std::optional<RatingsSummary>>> scriptedSummary(
    std::shared_ptr<SignalScript> script)
{
    script->calls.append(QStringLiteral("summary"));
    if (script->summaryFails)
        co_return std::unexpected(ProfileSignalSources::ReadFailure{QStringLiteral("ratings down")});
    co_return script->summary;
}

inline QCoro::Task<ProfileSignalSources::Read<std::optional<QStringList>>> scriptedPortfolio(
    std::shared_ptr<SignalScript> script)
{
    script->calls.append(QStringLiteral("portfolio"));
    if (script->portfolioFails)
        co_return std::unexpected(ProfileSignalSources::ReadFailure{QStringLiteral("portfolio down")});
    co_return script->portfolio;
}

inline QCoro::Task<QList<QJsonObject>> scriptedFeedback(std::shared_ptr<SignalScript> script, int limit)
{
    script->calls.append(QStringLiteral("feedback %1").arg(limit));
    co_return script->feedback;
}

inline QCoro::Task<QHash<QString, int>> scriptedCounts(std::shared_ptr<SignalScript> script)
{
    script->calls.append(QStringLiteral("counts"));
    co_return script->ratedCounts;
}

inline RatingsSummary ratings(int total)
{
    RatingsSummary summary;
    summary.total = total;
    summary.lovedCount = total;
    return summary;
}

inline const QString synthesizePath = QStringLiteral("/functions/v1/synthesize-profile");
inline const QString profilesPath = QStringLiteral("/rest/v1/vorla_profiles");

// A signed-in account whose library and saves are loaded, with scripted rating readers, an
// empty key store and the exports recorded: every scheduling check passes until a test changes
// something.
struct RegenerationFixture : SaveFixture
{
    explicit RegenerationFixture(int ownDesigns = 3, int saves = 2)
        : script(std::make_shared<SignalScript>())
        , keys(std::make_shared<InMemoryKeyStore>())
        , saved(*client, notifications)
    {
        KeychainStore::setSharedKeyStore(keys);
        QList<Sample> designs;
        for (int n = 1; n <= ownDesigns; ++n)
            designs.append(design(n));
        library.setSamples(designs);
        library.setHasCompletedInitialLoad(true);
        QJsonArray rows;
        for (int n = 1; n <= saves; ++n)
            rows.append(saveRow(n));
        loadSaves(rows);
        capture->setSavedSamplesService(&saved);
        capture->skillExport = recordingExport();
        ProfileSignalSources sources;
        sources.fetchSummary = [s = script] { return scriptedSummary(s); };
        sources.fetchPortfolioSummaries = [s = script] { return scriptedPortfolio(s); };
        sources.fetchRecentFeedback = [s = script](int limit) { return scriptedFeedback(s, limit); };
        sources.fetchRatedCategoryCounts = [s = script] { return scriptedCounts(s); };
        capture->profileRegenerator()->setSignalSources(sources);
        answerSynthesis();
        fake.on("POST", profilesPath, ScriptedResponse::json(QJsonArray{}, 201));
    }

    ~RegenerationFixture() { KeychainStore::setSharedKeyStore(std::make_shared<InMemoryKeyStore>()); }

    void loadSaves(const QJsonArray &rows)
    {
        fake.on("GET", "/rest/v1/saves", ScriptedResponse::json(rows));
        const auto done = AccountTest::launch(saved.refresh());
        settle([&done] { return *done; }, 0);
        fake.takeRequests();
    }

    void answerSynthesis(const QJsonObject &answer = {{"content", "  Calm grids.  "},
                                                       {"anti_preferences", "- gradients"},
                                                       {"scoped_profiles", QJsonObject{{"Cards", "Flat cards"}}}})
    {
        fake.on("POST", synthesizePath, ScriptedResponse::json(answer));
    }

    // A profile generated `ageSeconds` before now from `signals` signals.
    void holdProfile(qint64 ageSeconds, qint64 signalCount, qint64 version = 4)
    {
        VorlaProfile profile;
        profile.id = designID(900);
        profile.profileText = QStringLiteral("Old text");
        profile.generatedAt = clock.now().addSecs(-ageSeconds);
        profile.updatedAt = profile.generatedAt;
        profile.sampleCountAtGeneration = signalCount;
        profile.version = version;
        profile.scopedProfilesJSON = QStringLiteral("{\"Forms\":\"Old forms\"}");
        profile.antiPreferences = QStringLiteral("- old dislikes");
        library.setVorlaProfile(profile);
    }

    // Schedules and lets the run end; true when a run started.
    bool regenerate()
    {
        QSignalSpy running(capture.get(), &CaptureManager::isAutoRegeneratingChanged);
        capture->scheduleProfileRegeneration(sync.get());
        const bool started = !running.isEmpty();
        settle([this] { return !capture->isAutoRegenerating(); }, 0);
        return started;
    }

    QList<RecordedRequest> syntheses() const { return fake.requestsTo("POST", synthesizePath); }
    QList<RecordedRequest> upserts() const { return fake.requestsTo("POST", profilesPath); }

    std::shared_ptr<SignalScript> script;
    std::shared_ptr<InMemoryKeyStore> keys;
    SavedSamplesService saved;
};

} // namespace CaptureTest
