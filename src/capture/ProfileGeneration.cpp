#include "ProfileGeneration.h"

#include "AuthManager.h"
#include "CaptureLog.h"
#include "CloudSyncService.h"
#include "KeychainStore.h"
#include "LibraryStore.h"
#include "ProfileRegenerator.h"
#include "VisionService.h"
#include "VorlaExportConfig.h"

#include <QMap>

bool ProfileGeneration::isCurrent() const
{
    const std::optional<AuthUser> user = auth ? auth->currentUser() : std::nullopt;
    if (!user || QUuid::fromString(user->id) != userID)
        return false;
    return sync && sync->profileGenerationGate().requestID == requestID;
}

void ProfileGeneration::fail(Step step, const QString &message) const
{
    if (failed && isCurrent())
        failed(step, message);
}

QList<Sample> ProfileGeneration::designsNow() const
{
    if (!choices.readsLibraryLate)
        return samples;
    return library ? library->activeSamples() : QList<Sample>();
}

bool ProfileGeneration::hasTooFewSignals() const
{
    if (!choices.needsNewSignals)
        return false;
    if (signalCount < ProfileRegenerator::minimumSignals)
        return true;
    return profile && signalCount - profile->sampleCountAtGeneration < ProfileRegenerator::minimumNewSignals;
}

// MARK: Generation

// Reads the ratings and the portfolio and counts the signals; false when a read failed or
// there are too few signals.
QCoro::Task<bool> ProfileGeneration::gather(std::shared_ptr<ProfileGeneration> run)
{
    const ProfileSignalSources sources = run->sources;
    const ProfileSignalSources::Read<std::optional<RatingsSummary>> summary = co_await sources.fetchSummary();
    if (!summary) {
        run->fail(Step::ratings, summary.error().message);
        co_return false;
    }
    const ProfileSignalSources::Read<std::optional<QStringList>> lines = co_await sources.fetchPortfolioSummaries();
    if (!lines) {
        run->fail(Step::portfolio, lines.error().message);
        co_return false;
    }
    run->keptSummary = run->includeSwipeInsights ? *summary : std::nullopt;
    run->portfolioLines = *lines;
    run->signalCount = ProfileRegenerator::signalCount(run->samples.size(), run->saves.size(), *summary, *lines);
    co_return !run->hasTooFewSignals();
}

QCoro::Task<std::optional<PendingGeneratedProfile>> ProfileGeneration::generate(std::shared_ptr<ProfileGeneration> run)
{
    QCoro::Task<bool> gathering = gather(run);
    const bool gathered = co_await std::move(gathering);
    if (!gathered)
        co_return std::nullopt;

    const ProfileSignalSources sources = run->sources;
    const int feedbackLimit = recentFeedbackLimit;
    const QList<QJsonObject> feedback = co_await sources.fetchRecentFeedback(feedbackLimit);
    QHash<QString, int> ratedCounts;
    if (run->includeSwipeInsights)
        ratedCounts = co_await sources.fetchRatedCategoryCounts();
    if (!run->isCurrent())
        co_return std::nullopt;

    const Choices &choices = run->choices;
    ProfileSynthesisInput input;
    input.samples = ProfileRegenerator::summaryList(run->samples, run->saves);
    input.ratingsSummary = run->keptSummary;
    input.portfolioLines = choices.sendsEmptyPortfolio
                               ? std::optional<QStringList>(run->portfolioLines.value_or(QStringList()))
                               : run->portfolioLines;
    if (!feedback.isEmpty())
        input.recentFeedback = feedback;
    const QList<SavedSample> scopedSaves = choices.scopedCountsSaves ? run->saves : QList<SavedSample>();
    input.scopedCategories = scopedCategories(run->designsNow(), scopedSaves, ratedCounts, choices.scopedOrder);

    const KeychainStore keychain = KeychainStore::shared();
    const std::optional<QString> ownKey = co_await keychain.loadOpenAIKey();
    if (!run->isCurrent())
        co_return std::nullopt;
    VisionService vision(&run->sync->client());
    const VisionResult<ProfileSynthesisResult> result = co_await vision.synthesizeProfile(input, ownKey);
    if (!result) {
        run->fail(Step::synthesis, result.error().message());
        co_return std::nullopt;
    }
    if (!run->isCurrent())
        co_return std::nullopt;

    const std::optional<VorlaProfile> renewed
        = choices.readsLibraryLate ? (run->library ? run->library->vorlaProfile() : std::nullopt) : run->profile;
    const VorlaProfile profile
        = ProfileRegenerator::regeneratedProfile(renewed, *result, run->signalCount, *run->clock);
    const VorlaExportConfig config
        = ProfileRegenerator::exportConfig(*run->defaults, *result, profile, run->keptSummary);
    const PendingGeneratedProfile pending{profile, config, run->userID};
    run->sync->setPendingGeneratedProfile(pending);
    co_return pending;
}

// MARK: Saving

std::optional<PendingGeneratedProfile> ProfileGeneration::pendingToSave() const
{
    if (!sync || !sync->pendingGeneratedProfile() || !isCurrent())
        return std::nullopt;
    const PendingGeneratedProfile &pending = *sync->pendingGeneratedProfile();
    if (pending.userID != userID)
        return std::nullopt;
    return pending;
}

QCoro::Task<bool> ProfileGeneration::save(std::shared_ptr<ProfileGeneration> run, PendingGeneratedProfile pending)
{
    const QPointer<CloudSyncService> sync = run->sync;
    if (!sync)
        co_return false;
    const CloudSyncService::WriteResult written = co_await sync->uploadProfile(pending.profile);
    if (!written) {
        run->fail(Step::save, written.error().message());
        co_return false;
    }
    if (!run->isCurrent())
        co_return false;

    if (run->skillExport) {
        SkillExportRequest request;
        request.samples = run->designsNow();
        request.profileText = pending.profile.profileText;
        if (run->library)
            request.projects = run->library->projects();
        request.config = pending.config;
        QCoro::Task<> exporting = run->skillExport(std::move(request));
        co_await std::move(exporting);
    } else {
        qCInfo(lcCapture, "The profile was saved; the skill files were not rewritten (no exporter).");
    }
    // Drops the pending profile only while it is still this one: a sign-out meanwhile has
    // cleared it, and another account's generation may have set its own since.
    if (sync) {
        const std::optional<PendingGeneratedProfile> &now = sync->pendingGeneratedProfile();
        if (now && now->userID == pending.userID && now->profile == pending.profile)
            sync->setPendingGeneratedProfile(std::nullopt);
    }
    co_return true;
}

// MARK: Rules

std::optional<QStringList> ProfileGeneration::scopedCategories(const QList<Sample> &activeSamples,
                                                               const QList<SavedSample> &saves,
                                                               const QHash<QString, int> &ratedCounts,
                                                               ScopedOrder order)
{
    QStringList seen;
    QHash<QString, qint64> counts;
    const auto add = [&](const QString &name, qint64 count) {
        if (!counts.contains(name))
            seen.append(name);
        counts[name] += count;
    };
    for (const Sample &sample : activeSamples)
        add(sample.categoryName, 1);
    for (const SavedSample &save : saves)
        add(save.categoryName, 1);
    QStringList rated = ratedCounts.keys();
    rated.sort();
    for (const QString &name : std::as_const(rated))
        add(name, ratedCounts.value(name));
    if (order == ScopedOrder::byName)
        seen.sort();
    QStringList scoped;
    for (const QString &name : std::as_const(seen)) {
        if (counts.value(name) >= scopedCategoryMinimum)
            scoped.append(name);
    }
    return scoped.isEmpty() ? std::nullopt : std::optional<QStringList>(scoped);
}
