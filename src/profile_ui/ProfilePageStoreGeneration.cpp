// The profile update of the profile page: the checks, the generation under the sync service's
// gate, the save of the generated profile with the skill export, and the retry of a failed save.
#include "ProfilePageStore.h"

#include "AuthManager.h"
#include "Clock.h"
#include "CloudSyncService.h"
#include "KeychainStore.h"
#include "LibraryStore.h"
#include "ProfileRegenerator.h"
#include "SavedSamplesService.h"
#include "UserDefaults.h"
#include "VisionService.h"

#include <QMap>

// What one generation or save carries: the services it works with (held weakly, so that a run
// outlives the page without touching what is gone), its gate request and its account.
struct ProfilePageStore::Run
{
    QPointer<CloudSyncService> sync;
    QPointer<AuthManager> auth;
    QPointer<LibraryStore> library;
    ProfileSignalSources sources;
    SkillExport skillExport;
    Clock *clock = nullptr;
    UserDefaults *defaults = nullptr;
    QUuid requestID;
    QUuid userID;

    // Generation inputs and what it gathers.
    bool includeSwipeInsights = true;
    QList<Sample> samples; // active designs in library order at the start
    qsizetype savedCount = 0;
    QList<SampleSummary> summaries;
    std::optional<RatingsSummary> keptSummary;
    std::optional<QStringList> portfolioLines;
    qint64 signalTotal = 0;
};

namespace {

QString shortened(const QString &text, int limit)
{
    return text.size() > limit ? text.left(limit - 1) + QChar(0x2026) : text;
}

} // namespace

std::shared_ptr<ProfilePageStore::Run> ProfilePageStore::makeRun(const QUuid &requestID, const QUuid &userID) const
{
    auto run = std::make_shared<Run>();
    run->sync = m_sync;
    run->auth = m_auth;
    run->library = m_library;
    run->sources = m_env.signalSources;
    run->skillExport = m_env.skillExport;
    run->clock = m_env.clock;
    run->defaults = m_env.defaults;
    run->requestID = requestID;
    run->userID = userID;
    return run;
}

// The same account is signed in and the gate still holds the run's request.
bool ProfilePageStore::isCurrent(const Run &run)
{
    const std::optional<AuthUser> user = run.auth ? run.auth->currentUser() : std::nullopt;
    if (!user || QUuid::fromString(user->id) != run.userID)
        return false;
    return run.sync && run.sync->profileGenerationGate().requestID == run.requestID;
}

void ProfilePageStore::finishGeneration(const Run &run)
{
    if (run.sync)
        run.sync->finishProfileGeneration(run.requestID);
}

// MARK: Starting

bool ProfilePageStore::updateProfile()
{
    if (!m_sync || isGenerating() || hasPendingProfile() || m_regenCooldownActive
        || signalCount() < requiredSamples)
        return false;
    const std::optional<QUuid> user = signedInUser();
    if (!user)
        return false;
    const LibraryStore *synced = m_sync->libraryStore();
    if (!synced || !synced->hasCompletedInitialLoad())
        return false;
    if (!m_saves || !m_saves->hasLoadedCurrentAccount() || m_saves->isLoading() || m_saves->error())
        return false;
    if (!m_env.signalSources.isComplete()) {
        qWarning("The profile page has no rating readers; no profile generation started.");
        return false;
    }
    const std::optional<QUuid> requestID = m_sync->beginProfileGeneration();
    if (!requestID)
        return false;

    setProfileError(std::nullopt);
    std::shared_ptr<Run> run = makeRun(*requestID, *user);
    run->includeSwipeInsights = m_env.defaults->boolValue(includeSwipeInsightsKey, true);
    run->summaries = ProfileRegenerator::summaryList(activeSamples(), savedSamples());
    run->samples = activeSamples();
    run->savedCount = savedSamples().size();
    QCoro::Task<> generating = generateProfile(QPointer<ProfilePageStore>(this), std::move(run));
    Q_UNUSED(generating)
    return true;
}

// MARK: Generation

QCoro::Task<> ProfilePageStore::generateProfile(QPointer<ProfilePageStore> self, std::shared_ptr<Run> run)
{
    QCoro::Task<> work = gatherAndSynthesize(self, run);
    co_await work;
    finishGeneration(*run);
}

void ProfilePageStore::failGeneration(QPointer<ProfilePageStore> self, const Run &run, const QString &message)
{
    if (self && isCurrent(run))
        self->setProfileError(shortened(message, errorTextLimit));
}

QCoro::Task<> ProfilePageStore::gatherAndSynthesize(QPointer<ProfilePageStore> self, std::shared_ptr<Run> run)
{
    const ProfileSignalSources sources = run->sources;
    const ProfileSignalSources::Read<std::optional<RatingsSummary>> summary = co_await sources.fetchSummary();
    if (!summary) {
        failGeneration(self, *run, summary.error().message);
        co_return;
    }
    run->keptSummary = run->includeSwipeInsights ? *summary : std::nullopt;
    const ProfileSignalSources::Read<std::optional<QStringList>> lines = co_await sources.fetchPortfolioSummaries();
    if (!lines) {
        failGeneration(self, *run, lines.error().message);
        co_return;
    }
    run->portfolioLines = *lines;
    run->signalTotal = ProfileRegenerator::signalCount(run->samples.size(), run->savedCount, *summary, *lines);

    const int feedbackLimit = recentFeedbackLimit;
    const QList<QJsonObject> feedback = co_await sources.fetchRecentFeedback(feedbackLimit);
    QHash<QString, int> ratedCounts;
    if (run->includeSwipeInsights)
        ratedCounts = co_await sources.fetchRatedCategoryCounts();
    if (!isCurrent(*run))
        co_return;
    const QList<Sample> current = run->library ? run->library->activeSamples() : QList<Sample>();

    ProfileSynthesisInput input;
    input.samples = run->summaries;
    input.ratingsSummary = run->keptSummary;
    input.portfolioLines = run->portfolioLines.value_or(QStringList());
    if (!feedback.isEmpty())
        input.recentFeedback = feedback;
    input.scopedCategories = scopedCategories(current, ratedCounts);

    const KeychainStore keychain = KeychainStore::shared();
    const std::optional<QString> ownKey = co_await keychain.loadOpenAIKey();
    if (!isCurrent(*run))
        co_return;
    VisionService vision(&run->sync->client());
    const VisionResult<ProfileSynthesisResult> result = co_await vision.synthesizeProfile(input, ownKey);
    if (!result) {
        failGeneration(self, *run, result.error().message());
        co_return;
    }
    if (!isCurrent(*run))
        co_return;

    const VorlaProfile profile = newProfile(*run, *result);
    const VorlaExportConfig config
        = ProfileRegenerator::exportConfig(*run->defaults, *result, profile, run->keptSummary);
    run->sync->setPendingGeneratedProfile(PendingGeneratedProfile{profile, config, run->userID});
    QCoro::Task<> saving = savePendingProfile(self, run, false);
    co_await saving;
}

// The library's profile as it is now (not at the start), renewed with the result.
VorlaProfile ProfilePageStore::newProfile(const Run &run, const ProfileSynthesisResult &result)
{
    const std::optional<VorlaProfile> stored = run.library ? run.library->vorlaProfile() : std::nullopt;
    return ProfileRegenerator::regeneratedProfile(stored, result, run.signalTotal, *run.clock);
}

std::optional<QStringList> ProfilePageStore::scopedCategories(const QList<Sample> &activeSamples,
                                                              const QHash<QString, int> &ratedCounts)
{
    QStringList order;
    QHash<QString, qint64> counts;
    const auto add = [&](const QString &name, qint64 count) {
        if (!counts.contains(name))
            order.append(name);
        counts[name] += count;
    };
    for (const Sample &sample : activeSamples)
        add(sample.categoryName, 1);
    QStringList rated = ratedCounts.keys();
    rated.sort();
    for (const QString &name : std::as_const(rated))
        add(name, ratedCounts.value(name));
    QStringList scoped;
    for (const QString &name : std::as_const(order)) {
        if (counts.value(name) >= scopedCategoryMinimum)
            scoped.append(name);
    }
    return scoped.isEmpty() ? std::nullopt : std::optional<QStringList>(scoped);
}

// MARK: Saving

void ProfilePageStore::retrySavingProfile()
{
    QCoro::Task<> saving = retrySavingProfileTask();
    Q_UNUSED(saving)
}

QCoro::Task<> ProfilePageStore::retrySavingProfileTask()
{
    if (!m_sync || !m_sync->pendingGeneratedProfile())
        co_return;
    const std::optional<QUuid> user = signedInUser();
    if (!user || m_sync->pendingGeneratedProfile()->userID != *user)
        co_return;
    const std::optional<QUuid> requestID = m_sync->beginProfileGeneration();
    if (!requestID)
        co_return;
    std::shared_ptr<Run> run = makeRun(*requestID, *user);
    QCoro::Task<> saving = savePendingProfile(QPointer<ProfilePageStore>(this), std::move(run), true);
    co_await saving;
}

// Uploads the pending profile under the run's request; on success rewrites the skill files,
// drops the pending profile and starts the pause. The gate request is freed at every end.
QCoro::Task<> ProfilePageStore::savePendingProfile(QPointer<ProfilePageStore> self, std::shared_ptr<Run> run,
                                                   bool ownRequest)
{
    Q_UNUSED(ownRequest)
    const QPointer<CloudSyncService> sync = run->sync;
    if (!sync || !sync->pendingGeneratedProfile() || !isCurrent(*run)) {
        finishGeneration(*run);
        co_return;
    }
    const PendingGeneratedProfile pending = *sync->pendingGeneratedProfile();
    if (pending.userID != run->userID) {
        finishGeneration(*run);
        co_return;
    }
    if (self)
        self->setProfileError(std::nullopt);

    const CloudSyncService::WriteResult written = co_await sync->uploadProfile(pending.profile);
    if (!written) {
        if (self && isCurrent(*run))
            self->setProfileError(saveFailureMessage());
        finishGeneration(*run);
        co_return;
    }
    if (!isCurrent(*run)) {
        finishGeneration(*run);
        co_return;
    }

    if (run->skillExport) {
        SkillExportRequest request;
        request.samples = run->library ? run->library->activeSamples() : QList<Sample>();
        request.profileText = pending.profile.profileText;
        if (run->library)
            request.projects = run->library->projects();
        request.config = pending.config;
        QCoro::Task<> exporting = run->skillExport(std::move(request));
        co_await exporting;
    } else {
        qWarning("The profile was saved; the skill files were not rewritten (no exporter).");
    }
    // Drops the pending profile only while it is still this one: a sign-out meanwhile has
    // cleared it, and another account's generation may have set its own since.
    if (sync) {
        const std::optional<PendingGeneratedProfile> &now = sync->pendingGeneratedProfile();
        if (now && now->userID == pending.userID && now->profile == pending.profile)
            sync->setPendingGeneratedProfile(std::nullopt);
    }
    if (self)
        self->startCooldown(std::chrono::duration_cast<std::chrono::milliseconds>(updatePause));
    finishGeneration(*run);
}
