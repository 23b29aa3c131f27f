// The profile update of the profile page: the checks, then a ProfileGeneration with the page's
// choices under the sync service's gate, and the retry of a failed save.
#include "ProfilePageStore.h"

#include "AuthManager.h"
#include "CloudSyncService.h"
#include "LibraryStore.h"
#include "ProfileGeneration.h"
#include "ProfileGenerationHold.h"
#include "SavedSamplesService.h"
#include "UserDefaults.h"
#include "VorlaExportConfig.h"

namespace {

QString shortened(const QString &text, int limit)
{
    return text.size() > limit ? text.left(limit - 1) + QChar(0x2026) : text;
}

} // namespace

// A run holds the services weakly and reports to the page only while the page is there, so it
// outlives the page without touching what is gone.
std::shared_ptr<ProfileGeneration> ProfilePageStore::makeRun(const QUuid &requestID, const QUuid &userID)
{
    auto run = std::make_shared<ProfileGeneration>();
    run->choices = {.needsNewSignals = false,
                    .scopedCountsSaves = false,
                    .scopedOrder = ProfileGeneration::ScopedOrder::firstSeen,
                    .readsLibraryLate = true,
                    .sendsEmptyPortfolio = true};
    run->sync = m_sync;
    run->auth = m_auth;
    run->library = m_library;
    run->sources = m_env.signalSources;
    run->skillExport = m_env.skillExport;
    run->clock = m_env.clock;
    run->defaults = m_env.defaults;
    run->requestID = requestID;
    run->userID = userID;
    const QPointer<ProfilePageStore> self(this);
    run->failed = [self](ProfileGeneration::Step step, const QString &message) {
        if (self)
            self->setProfileError(step == ProfileGeneration::Step::save ? saveFailureMessage()
                                                                        : shortened(message, errorTextLimit));
    };
    return run;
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
    std::optional<ProfileGenerationHold> hold = ProfileGenerationHold::take(*m_sync);
    if (!hold)
        return false;

    setProfileError(std::nullopt);
    std::shared_ptr<ProfileGeneration> run = makeRun(hold->requestID(), *user);
    run->includeSwipeInsights = VorlaExportConfig::fromUserDefaults(*m_env.defaults).includeSwipeInsights;
    run->samples = activeSamples();
    run->saves = savedSamples();
    generateProfile(QPointer<ProfilePageStore>(this), std::move(*hold), std::move(run));
    return true;
}

void ProfilePageStore::retrySavingProfile()
{
    retrySavingProfileTask();
}

QCoro::Task<> ProfilePageStore::retrySavingProfileTask()
{
    if (!m_sync || !m_sync->pendingGeneratedProfile())
        co_return;
    const std::optional<QUuid> user = signedInUser();
    if (!user || m_sync->pendingGeneratedProfile()->userID != *user)
        co_return;
    std::optional<ProfileGenerationHold> hold = ProfileGenerationHold::take(*m_sync);
    if (!hold)
        co_return;
    std::shared_ptr<ProfileGeneration> run = makeRun(hold->requestID(), *user);
    QCoro::Task<> saving = savePendingProfile(QPointer<ProfilePageStore>(this), std::move(*hold), std::move(run));
    co_await std::move(saving);
}

// MARK: The run

QCoro::Task<> ProfilePageStore::generateProfile(QPointer<ProfilePageStore> self, ProfileGenerationHold held,
                                                std::shared_ptr<ProfileGeneration> run)
{
    const ProfileGenerationHold hold = std::move(held);
    QCoro::Task<std::optional<PendingGeneratedProfile>> generating = ProfileGeneration::generate(run);
    const std::optional<PendingGeneratedProfile> pending = co_await std::move(generating);
    if (!pending)
        co_return;
    QCoro::Task<> saving = saveAndPause(self, run, *pending);
    co_await std::move(saving);
}

QCoro::Task<> ProfilePageStore::savePendingProfile(QPointer<ProfilePageStore> self, ProfileGenerationHold held,
                                                   std::shared_ptr<ProfileGeneration> run)
{
    const ProfileGenerationHold hold = std::move(held);
    const std::optional<PendingGeneratedProfile> pending = run->pendingToSave();
    if (!pending)
        co_return;
    QCoro::Task<> saving = saveAndPause(self, run, *pending);
    co_await std::move(saving);
}

// Saves and exports the pending profile; once saved, the pause before the next update starts.
QCoro::Task<> ProfilePageStore::saveAndPause(QPointer<ProfilePageStore> self, std::shared_ptr<ProfileGeneration> run,
                                             PendingGeneratedProfile pending)
{
    if (self)
        self->setProfileError(std::nullopt);
    QCoro::Task<bool> saving = ProfileGeneration::save(run, pending);
    const bool saved = co_await std::move(saving);
    if (saved && self)
        self->startCooldown(std::chrono::duration_cast<std::chrono::milliseconds>(updatePause));
}
