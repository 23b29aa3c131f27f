#pragma once

#include "PendingGeneratedProfile.h"
#include "ProfileSignalSources.h"
#include "RatingsSummary.h"
#include "Sample.h"
#include "SavedSample.h"
#include "SkillExportRequest.h"
#include "VorlaProfile.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class AuthManager;
class Clock;
class CloudSyncService;
class LibraryStore;
class UserDefaults;

// One profile generation: gathers the user's designs, saves, ratings, portfolio and feedback,
// has the profile synthesised, parks it as the sync service's pending profile, saves it as the
// account's profile and rewrites the AI tools' skill files. The background regenerator
// (ProfileRegenerator) and the profile page (ProfilePageStore) both run it; how they differ is
// `Choices`, side by side.
//
// A run holds the services weakly and needs nothing of whoever started it: it goes on after
// each wait only while the account that started it is signed in and the sync service's gate
// still holds its request (`isCurrent`). The starter holds the gate (ProfileGenerationHold)
// for as long as it awaits the run. GUI thread only.
struct ProfileGeneration
{
    static constexpr int recentFeedbackLimit = 3;
    // A category gets a profile of its own from this many designs and ratings (and saves).
    static constexpr int scopedCategoryMinimum = 6;

    enum class ScopedOrder {
        byName,    // sorted by name
        firstSeen, // in the order first seen: designs in library order, then rated categories by name
    };

    struct Choices
    {
        // Background: stops quietly below ProfileRegenerator::minimumSignals signals in all, or
        // below minimumNewSignals since the current profile. Page: its button checked its own
        // minimum before the start.
        bool needsNewSignals = false;
        // Background: a category's saves count towards its own profile. Page: designs and
        // ratings only.
        bool scopedCountsSaves = false;
        // Background: by name. Page: first seen.
        ScopedOrder scopedOrder = ScopedOrder::byName;
        // Page: the designs counted for scoped categories, the profile renewed and the designs
        // exported are the library's at that step. Background: those of the start.
        bool readsLibraryLate = false;
        // Page: no portfolio goes to the synthesis as an empty list. Background: not at all.
        bool sendsEmptyPortfolio = false;
    };

    enum class Step { ratings, portfolio, synthesis, save };

    // Fixed at the start.
    Choices choices;
    QPointer<CloudSyncService> sync;
    QPointer<AuthManager> auth;
    QPointer<LibraryStore> library;
    ProfileSignalSources sources;
    SkillExport skillExport;
    Clock *clock = nullptr;
    UserDefaults *defaults = nullptr;
    QUuid requestID;
    QUuid userID;
    bool includeSwipeInsights = true;
    QList<Sample> samples; // active designs in library order
    QList<SavedSample> saves;
    std::optional<VorlaProfile> profile;
    // A step failed while the run was current: which, and the error's text.
    std::function<void(Step, const QString &)> failed;

    // Gathered.
    std::optional<RatingsSummary> keptSummary; // none with swipe insights off
    std::optional<QStringList> portfolioLines;
    qint64 signalCount = 0;

    // The same account is signed in and the gate still holds the run's request.
    bool isCurrent() const;

    // Gathers, synthesises and parks the new profile; the parked profile, or none when the run
    // stopped or failed.
    static QCoro::Task<std::optional<PendingGeneratedProfile>> generate(std::shared_ptr<ProfileGeneration> run);
    // The pending profile the run may save: its account's, while the run is current.
    std::optional<PendingGeneratedProfile> pendingToSave() const;
    // Uploads `pending`, then rewrites the skill files and drops the pending profile while it is
    // still this one. True when it was saved and exported; a failed upload keeps it pending.
    static QCoro::Task<bool> save(std::shared_ptr<ProfileGeneration> run, PendingGeneratedProfile pending);

    // The categories with at least `scopedCategoryMinimum` designs, saves (pass none to leave
    // them out) and ratings together, names compared exactly; none when no category qualifies.
    static std::optional<QStringList> scopedCategories(const QList<Sample> &activeSamples,
                                                       const QList<SavedSample> &saves,
                                                       const QHash<QString, int> &ratedCounts, ScopedOrder order);

private:
    static QCoro::Task<bool> gather(std::shared_ptr<ProfileGeneration> run);
    bool hasTooFewSignals() const;
    void fail(Step step, const QString &message) const;
    QList<Sample> designsNow() const;
};
