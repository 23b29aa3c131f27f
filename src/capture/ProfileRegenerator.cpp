#include "ProfileRegenerator.h"

#include "AuthManager.h"
#include "CaptureLog.h"
#include "CaptureManager.h"
#include "Clock.h"
#include "CloudSyncService.h"
#include "LibraryStore.h"
#include "SavedSamplesService.h"
#include "UserDefaults.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

// A run ends quietly: its failures go to the log only, without any profile text.
void logFailure(ProfileGeneration::Step step, const QString &message)
{
    const QByteArray text = message.toUtf8();
    switch (step) {
    case ProfileGeneration::Step::ratings:
        qCInfo(lcCapture, "Profile regeneration stopped: the ratings could not be read (%s).", text.constData());
        break;
    case ProfileGeneration::Step::portfolio:
        qCInfo(lcCapture, "Profile regeneration stopped: the portfolio could not be read (%s).", text.constData());
        break;
    case ProfileGeneration::Step::synthesis:
        qCInfo(lcCapture, "Profile regeneration stopped: synthesis failed (%s).", text.constData());
        break;
    case ProfileGeneration::Step::save:
        qCInfo(lcCapture, "The regenerated profile could not be saved (%s); nothing exported.", text.constData());
        break;
    }
}

} // namespace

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

    std::optional<ProfileGenerationHold> hold = ProfileGenerationHold::take(*cloudSync);
    if (!hold)
        return false;
    m_manager->setIsAutoRegenerating(true);
    std::shared_ptr<ProfileGeneration> run = makeRun(*cloudSync, hold->requestID(), userID);
    execute(QPointer<CaptureManager>(m_manager), std::move(*hold), std::move(run));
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

std::shared_ptr<ProfileGeneration> ProfileRegenerator::makeRun(CloudSyncService &cloudSync, const QUuid &requestID,
                                                              const QUuid &userID) const
{
    auto run = std::make_shared<ProfileGeneration>();
    LibraryStore *library = m_manager->libraryStore();
    run->choices = {.needsNewSignals = true,
                    .scopedCountsSaves = true,
                    .scopedOrder = ProfileGeneration::ScopedOrder::byName,
                    .readsLibraryLate = false,
                    .sendsEmptyPortfolio = false};
    run->sync = &cloudSync;
    run->auth = m_manager->authManager();
    run->library = library;
    run->sources = m_sources;
    run->skillExport = m_manager->skillExport;
    run->clock = m_clock;
    run->defaults = m_defaults;
    run->requestID = requestID;
    run->userID = userID;
    run->includeSwipeInsights = VorlaExportConfig::fromUserDefaults(*m_defaults).includeSwipeInsights;
    run->samples = library->activeSamples();
    run->saves = m_manager->savedSamplesService()->savedSamples();
    run->profile = library->vorlaProfile();
    run->failed = logFailure;
    return run;
}

// MARK: The run

// Holds the gate and the manager's `isAutoRegenerating` until the run ends; the gate is freed
// first.
QCoro::Task<> ProfileRegenerator::execute(QPointer<CaptureManager> manager, ProfileGenerationHold held,
                                          std::shared_ptr<ProfileGeneration> run)
{
    const auto autoRegenerating = qScopeGuard([manager] {
        if (manager)
            manager->setIsAutoRegenerating(false);
    });
    const ProfileGenerationHold hold = std::move(held);
    QCoro::Task<std::optional<PendingGeneratedProfile>> generating = ProfileGeneration::generate(run);
    const std::optional<PendingGeneratedProfile> pending = co_await std::move(generating);
    if (!pending)
        co_return;
    // A failed save keeps the new profile pending for the profile page's retry.
    QCoro::Task<bool> saving = ProfileGeneration::save(run, *pending);
    co_await std::move(saving);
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
