#include "ProfileRegenerator.h"

#include "AuthManager.h"
#include "CaptureLog.h"
#include "CaptureManager.h"
#include "Clock.h"
#include "CloudSyncService.h"
#include "KeychainStore.h"
#include "LibraryStore.h"
#include "SavedSamplesService.h"
#include "SkillExportRequest.h"
#include "UserDefaults.h"
#include "VisionService.h"

#include <QMap>

#include <algorithm>

// What one run carries: fixed when it is scheduled, completed as it goes.
struct ProfileRegenerator::Run
{
    QPointer<CloudSyncService> sync;
    QUuid requestID;
    QUuid userID;
    bool includeSwipeInsights = true;
    QList<Sample> activeSamples; // in the library's order
    QList<SavedSample> saves;
    std::optional<VorlaProfile> currentProfile;
    QList<SampleSummary> summaries;
    QPointer<LibraryStore> library;
    ProfileSignalSources sources;

    std::optional<RatingsSummary> filteredSummary;
    std::optional<QStringList> portfolioLines;
    qint64 signalCount = 0;
    QList<QJsonObject> recentFeedback;
    QHash<QString, int> ratedCategoryCounts;
};

ProfileRegenerator::ProfileRegenerator(CaptureManager &manager, Clock &clock, UserDefaults &defaults)
    : QObject(&manager)
    , m_manager(&manager)
    , m_clock(&clock)
    , m_defaults(&defaults)
{
}

ProfileRegenerator::~ProfileRegenerator() = default;

void ProfileRegenerator::setSignalSources(ProfileSignalSources sources)
{
    m_sources = std::move(sources);
}

// MARK: Scheduling

bool ProfileRegenerator::schedule(CloudSyncService *cloudSync)
{
    if (!m_sources.isComplete()) {
        qCDebug(lcCapture, "Profile regeneration has no rating readers; nothing scheduled.");
        return false;
    }
    if (!m_manager->batchQueue().isEmpty())
        return false;
    if (!cloudSync || m_manager->isAutoRegenerating())
        return false;
    if (!isDue(*cloudSync))
        return false;
    const std::optional<AuthUser> user = m_manager->authManager()->currentUser();
    const QUuid userID = user ? QUuid::fromString(user->id) : QUuid();
    if (userID.isNull())
        return false;

    const std::optional<QUuid> requestID = cloudSync->beginProfileGeneration();
    if (!requestID)
        return false;
    m_manager->setIsAutoRegenerating(true);
    std::shared_ptr<Run> run = makeRun(*cloudSync, *requestID, userID);
    QCoro::Task<> running = execute(QPointer<ProfileRegenerator>(this), std::move(run));
    Q_UNUSED(running)
    return true;
}

// The scheduling checks after the first two, in their order; nothing changes here.
bool ProfileRegenerator::isDue(CloudSyncService &cloudSync) const
{
    const LibraryStore *syncedLibrary = cloudSync.libraryStore();
    if (!syncedLibrary || !syncedLibrary->hasCompletedInitialLoad())
        return false;
    if (cloudSync.pendingGeneratedProfile() || cloudSync.isGeneratingProfile())
        return false;
    const LibraryStore *library = m_manager->libraryStore();
    const AuthManager *auth = m_manager->authManager();
    if (!library || !auth || !auth->currentUser())
        return false;
    const SavedSamplesService *saves = m_manager->savedSamplesService();
    if (!saves || !saves->hasLoadedCurrentAccount() || saves->isLoading() || saves->error())
        return false;
    if (const std::optional<VorlaProfile> &profile = library->vorlaProfile()) {
        // A profile dated in the future is not due either.
        const qint64 age = profile->generatedAt.msecsTo(m_clock->now());
        if (age < std::chrono::milliseconds(minimumProfileAge).count())
            return false;
    }
    return true;
}

std::shared_ptr<ProfileRegenerator::Run> ProfileRegenerator::makeRun(CloudSyncService &cloudSync,
                                                                     const QUuid &requestID, const QUuid &userID) const
{
    auto run = std::make_shared<Run>();
    LibraryStore *library = m_manager->libraryStore();
    run->sync = &cloudSync;
    run->requestID = requestID;
    run->userID = userID;
    run->includeSwipeInsights = VorlaExportConfig::fromUserDefaults(*m_defaults).includeSwipeInsights;
    run->activeSamples = library->activeSamples();
    run->saves = m_manager->savedSamplesService()->savedSamples();
    run->currentProfile = library->vorlaProfile();
    run->summaries = summaryList(run->activeSamples, run->saves);
    run->library = library;
    run->sources = m_sources;
    return run;
}

bool ProfileRegenerator::isCurrent(const Run &run) const
{
    const AuthManager *auth = m_manager->authManager();
    const std::optional<AuthUser> user = auth ? auth->currentUser() : std::nullopt;
    if (!user || QUuid::fromString(user->id) != run.userID)
        return false;
    return run.sync && run.sync->profileGenerationGate().requestID == run.requestID;
}

// MARK: The run

QCoro::Task<> ProfileRegenerator::execute(QPointer<ProfileRegenerator> self, std::shared_ptr<Run> run)
{
    QCoro::Task<> work = gatherAndSynthesize(self, run);
    co_await work;
    finish(self, *run);
}

// Frees the gate (when it still holds this run's id) and the manager's flag; without the
// manager, at least the gate.
void ProfileRegenerator::finish(QPointer<ProfileRegenerator> self, const Run &run)
{
    if (self)
        self->m_manager->finishAutoRegeneration(run.sync, run.requestID);
    else if (run.sync)
        run.sync->finishProfileGeneration(run.requestID);
}

QCoro::Task<> ProfileRegenerator::gatherAndSynthesize(QPointer<ProfileRegenerator> self, std::shared_ptr<Run> run)
{
    const ProfileSignalSources sources = run->sources;
    const ProfileSignalSources::Read<std::optional<RatingsSummary>> summary = co_await sources.fetchSummary();
    if (!self)
        co_return;
    if (!summary) {
        qCInfo(lcCapture, "Profile regeneration stopped: the ratings could not be read (%s).",
               qUtf8Printable(summary.error().message));
        co_return;
    }
    const ProfileSignalSources::Read<std::optional<QStringList>> lines = co_await sources.fetchPortfolioSummaries();
    if (!self)
        co_return;
    if (!lines) {
        qCInfo(lcCapture, "Profile regeneration stopped: the portfolio could not be read (%s).",
               qUtf8Printable(lines.error().message));
        co_return;
    }

    run->filteredSummary = run->includeSwipeInsights ? *summary : std::nullopt;
    run->portfolioLines = *lines;
    run->signalCount = signalCount(run->activeSamples.size(), run->saves.size(), *summary, *lines);
    if (run->signalCount < minimumSignals)
        co_return;
    if (run->currentProfile
        && run->signalCount - run->currentProfile->sampleCountAtGeneration < minimumNewSignals)
        co_return;

    const int feedbackLimit = recentFeedbackLimit;
    run->recentFeedback = co_await sources.fetchRecentFeedback(feedbackLimit);
    if (!self)
        co_return;
    if (run->includeSwipeInsights) {
        run->ratedCategoryCounts = co_await sources.fetchRatedCategoryCounts();
        if (!self)
            co_return;
    }
    if (!self->isCurrent(*run))
        co_return;

    ProfileSynthesisInput input;
    input.samples = run->summaries;
    input.ratingsSummary = run->filteredSummary;
    input.portfolioLines = run->portfolioLines;
    if (!run->recentFeedback.isEmpty())
        input.recentFeedback = run->recentFeedback;
    const QStringList scoped = scopedCategories(run->activeSamples, run->saves, run->ratedCategoryCounts);
    if (!scoped.isEmpty())
        input.scopedCategories = scoped;

    const KeychainStore keychain = KeychainStore::shared();
    const std::optional<QString> ownKey = co_await keychain.loadOpenAIKey();
    if (!self || !run->sync)
        co_return;
    VisionService vision(&run->sync->client());
    const VisionResult<ProfileSynthesisResult> result = co_await vision.synthesizeProfile(input, ownKey);
    if (!self)
        co_return;
    if (!result) {
        qCInfo(lcCapture, "Profile regeneration stopped: synthesis failed (%s).",
               qUtf8Printable(result.error().message()));
        co_return;
    }
    QCoro::Task<> saving = saveAndExport(self, run, *result);
    co_await saving;
}

QCoro::Task<> ProfileRegenerator::saveAndExport(QPointer<ProfileRegenerator> self, std::shared_ptr<Run> run,
                                                ProfileSynthesisResult result)
{
    if (!self->isCurrent(*run))
        co_return;
    const VorlaProfile profile = regeneratedProfile(run->currentProfile, result, run->signalCount, *self->m_clock);
    const VorlaExportConfig config = exportConfig(*self->m_defaults, result, profile, run->filteredSummary);
    QPointer<CloudSyncService> sync = run->sync;
    sync->setPendingGeneratedProfile(PendingGeneratedProfile{profile, config, run->userID});

    const CloudSyncService::WriteResult written = co_await sync->uploadProfile(profile);
    if (!self || !sync)
        co_return;
    if (!written) {
        // The pending record keeps the new profile for the profile page's retry.
        qCInfo(lcCapture, "The regenerated profile could not be saved (%s); nothing exported.",
               qUtf8Printable(written.error().message()));
        co_return;
    }
    if (!self->isCurrent(*run))
        co_return;

    SkillExport exporter = self->m_manager->skillExport;
    if (exporter) {
        SkillExportRequest request;
        request.samples = run->activeSamples;
        request.profileText = result.profileText;
        if (run->library)
            request.projects = run->library->projects();
        request.config = config;
        QCoro::Task<> exporting = exporter(std::move(request));
        co_await exporting;
        if (!self || !sync)
            co_return;
    } else {
        qCInfo(lcCapture, "The regenerated profile was saved; the skill files were not exported (no exporter).");
    }
    // Clears the mark only while it is still this run's: a sign-out meanwhile has cleared it,
    // and another account's generation may have set its own since.
    const std::optional<PendingGeneratedProfile> &pending = sync->pendingGeneratedProfile();
    if (pending && pending->userID == run->userID && pending->profile == profile)
        sync->setPendingGeneratedProfile(std::nullopt);
}

// MARK: Rules

QList<SampleSummary> ProfileRegenerator::summaryList(const QList<Sample> &activeSamples,
                                                     const QList<SavedSample> &saves)
{
    QList<Sample> ordered = activeSamples;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Sample &a, const Sample &b) { return a.isFavorite && !b.isFavorite; });
    QList<SampleSummary> summaries;
    summaries.reserve(ordered.size() + saves.size());
    for (const Sample &sample : std::as_const(ordered))
        summaries.append(SampleSummary::fromSample(sample));
    for (const SavedSample &save : saves)
        summaries.append(SampleSummary::fromSavedSample(save));
    return summaries;
}

qint64 ProfileRegenerator::signalCount(qsizetype activeSamples, qsizetype saves,
                                       const std::optional<RatingsSummary> &summary,
                                       const std::optional<QStringList> &portfolioLines)
{
    qint64 count = qint64(activeSamples) + qint64(saves);
    if (summary)
        count += summary->total;
    if (portfolioLines)
        count += portfolioLines->size();
    return count;
}

QStringList ProfileRegenerator::scopedCategories(const QList<Sample> &activeSamples, const QList<SavedSample> &saves,
                                                 const QHash<QString, int> &ratedCounts)
{
    QMap<QString, qint64> counts;
    for (const Sample &sample : activeSamples)
        counts[sample.categoryName] += 1;
    for (const SavedSample &save : saves)
        counts[save.categoryName] += 1;
    for (auto it = ratedCounts.cbegin(); it != ratedCounts.cend(); ++it)
        counts[it.key()] += it.value();
    QStringList names;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > scopedCategoryThreshold)
            names.append(it.key());
    }
    return names;
}

QString ProfileRegenerator::changeSummary(qint64 newSignals)
{
    return QStringLiteral("Added %1 vorla signals. Profile updated.").arg(newSignals);
}

VorlaProfile ProfileRegenerator::regeneratedProfile(const std::optional<VorlaProfile> &current,
                                                    const ProfileSynthesisResult &result, qint64 signalCount,
                                                    const Clock &clock)
{
    const QDateTime now = clock.now();
    VorlaProfile profile;
    if (current) {
        profile = *current;
    } else {
        profile.id = QUuid::createUuid();
        profile.version = 0;
    }
    profile.profileText = result.profileText;
    profile.generatedAt = now;
    profile.updatedAt = now;
    profile.sampleCountAtGeneration = signalCount;
    profile.isStale = false;
    profile.antiPreferences = result.antiPreferences;
    if (result.scopedProfiles)
        profile.setScopedProfiles(*result.scopedProfiles);
    const qint64 newSignals = current ? std::max<qint64>(signalCount - current->sampleCountAtGeneration, 0)
                                      : signalCount;
    profile.recordChange(changeSummary(newSignals), &clock);
    return profile;
}

VorlaExportConfig ProfileRegenerator::exportConfig(const UserDefaults &defaults, const ProfileSynthesisResult &result,
                                                   const VorlaProfile &profile,
                                                   const std::optional<RatingsSummary> &filteredSummary)
{
    VorlaExportConfig config = VorlaExportConfig::fromUserDefaults(defaults);
    config.antiPreferences = result.antiPreferences;
    config.scopedProfiles = result.scopedProfiles;
    config.recentFeedback = std::nullopt;
    config.version = profile.version;
    config.ratingCount = filteredSummary ? filteredSummary->total : 0;
    config.changelog = profile.changelog();
    return config;
}
