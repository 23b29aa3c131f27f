#pragma once

#include "ProfileGeneration.h"
#include "ProfileGenerationHold.h"
#include "ProfileSignalSources.h"
#include "ProfileSynthesisResult.h"
#include "RatingsSummary.h"
#include "Sample.h"
#include "SampleSummary.h"
#include "SavedSample.h"
#include "VorlaExportConfig.h"
#include "VorlaProfile.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <chrono>
#include <memory>
#include <optional>

class CaptureManager;
class Clock;
class CloudSyncService;
class UserDefaults;

// Rewrites the written preference profile in the background once enough new design signals
// have come in: it checks on the GUI thread whether a rewrite is allowed and due, then runs a
// ProfileGeneration with the background's choices (the gathering, synthesis, save and skill
// export are written there). A run shows nothing to the user; failures end it quietly (logged
// without any profile text).
//
// A run holds the sync service's profile generation gate, shared with the profile page's own
// generation, and the capture manager's `isAutoRegenerating` from its start to its end: objects
// own both and release them as the run ends, on whatever way out. GUI thread only; the capture
// manager owns the one instance.
class ProfileRegenerator : public QObject
{
    Q_OBJECT

public:
    static constexpr auto minimumProfileAge = std::chrono::seconds(900);
    static constexpr qint64 minimumSignals = 5;
    static constexpr qint64 minimumNewSignals = 3;

    ProfileRegenerator(CaptureManager &manager, Clock &clock, UserDefaults &defaults);
    ~ProfileRegenerator() override;

    // Reads the ratings, portfolio and feedback; without them no run starts.
    const ProfileSignalSources &signalSources() const { return m_sources; }
    void setSignalSources(ProfileSignalSources sources);

    // Starts a run through `cloudSync` when every check passes; returns at once. True when a
    // run started.
    bool schedule(CloudSyncService *cloudSync);

    // MARK: The run's rules

    // The user's own designs, favourites first (otherwise in their order), then the saves.
    static QList<SampleSummary> summaryList(const QList<Sample> &activeSamples, const QList<SavedSample> &saves);
    // Designs, saves, ratings and portfolio items together.
    static qint64 signalCount(qsizetype activeSamples, qsizetype saves, const std::optional<RatingsSummary> &summary,
                              const std::optional<QStringList> &portfolioLines);
    // "Added N vorla signals. Profile updated."
    static QString changeSummary(qint64 newSignals);
    // The new profile: the current one (or a fresh one) with the result's texts, dated now,
    // and the change recorded in its changelog.
    static VorlaProfile regeneratedProfile(const std::optional<VorlaProfile> &current,
                                           const ProfileSynthesisResult &result, qint64 signalCount,
                                           const Clock &clock);
    // The export switches as stored, with the result's extras, the profile's version and
    // changelog, and the ratings counted only when they went into the synthesis.
    static VorlaExportConfig exportConfig(const UserDefaults &defaults, const ProfileSynthesisResult &result,
                                          const VorlaProfile &profile,
                                          const std::optional<RatingsSummary> &filteredSummary);

private:
    bool isDue(CloudSyncService &cloudSync) const;
    std::shared_ptr<ProfileGeneration> makeRun(CloudSyncService &cloudSync, const QUuid &requestID,
                                               const QUuid &userID) const;
    static QCoro::Task<> execute(QPointer<CaptureManager> manager, ProfileGenerationHold held,
                                 std::shared_ptr<ProfileGeneration> run);

    CaptureManager *m_manager;
    Clock *m_clock;
    UserDefaults *m_defaults;
    ProfileSignalSources m_sources;
};
