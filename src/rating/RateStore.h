#pragma once

#include "RatingFailure.h"
#include "RatingHistoryModel.h"
#include "RatingService.h"
#include "SwipeCandidate.h"
#include "SwipeDirection.h"
#include "TaskHandle.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QUrl>
#include <QUuid>
#include <qqmlintegration.h>

#include <chrono>
#include <functional>
#include <optional>

class Clock;
class MotionPreference;
class NotificationCenter;
class RatingJourney;
class UserDefaults;

// The state of the rate screen and everything it does: the deck of designs to rate, the swipe
// gate, the keys, the rating commit with its undo window, the queue top-up and refresh, the
// judgment nudge, the session alerts and the first-run surfaces (introduction, welcome,
// tutorial). The main window owns one; the screen calls appear() each time it is shown, which
// starts a fresh screen state, and disappear() when it goes.
//
// Commits and undos run to their end in two halves. Recording the outcome always happens, also
// after the screen has gone: the "totalRatedCount" default and the journey's count, the
// "didSubmitRating" notification and the "rating_save_failed" event. Showing the outcome (the
// deck, the session count, the last vote, notices, nudge and alerts) happens only while the
// screen that started it is live, so a later screen's deck and counters are left alone.
class RateStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window owns the rate store")

    Q_PROPERTY(QObject *introduction READ introduction WRITE setIntroduction NOTIFY introductionChanged)
    Q_PROPERTY(bool hasIntroduction READ hasIntroduction NOTIFY introductionChanged)
    Q_PROPERTY(int introductionRatingCount READ introductionRatingCount NOTIFY introductionChanged)
    Q_PROPERTY(bool isIntroductionComplete READ isIntroductionComplete NOTIFY introductionChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)

    // "completion", "loading", "loadError", "deck", "empty" or "welcome": the main content.
    Q_PROPERTY(QString content READ content NOTIFY contentChanged)
    Q_PROPERTY(bool showsIntroWelcome READ showsIntroWelcome NOTIFY contentChanged)
    Q_PROPERTY(bool showsControlBar READ showsControlBar NOTIFY contentChanged)

    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY deckChanged)
    Q_PROPERTY(int candidateCount READ candidateCount NOTIFY deckChanged)
    Q_PROPERTY(bool hasCard READ hasCard NOTIFY deckChanged)
    Q_PROPERTY(SwipeCandidate topCandidate READ topCandidate NOTIFY deckChanged)
    Q_PROPERTY(QString topCandidateID READ topCandidateID NOTIFY deckChanged)
    Q_PROPERTY(QUrl authorURL READ authorURL NOTIFY deckChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY contentChanged)
    Q_PROPERTY(bool isUndoing READ isUndoing NOTIFY voteChanged)
    Q_PROPERTY(bool isFetchingMore READ isFetchingMore NOTIFY deckChanged)
    Q_PROPERTY(QString loadError READ loadError NOTIFY contentChanged)
    Q_PROPERTY(bool showFatigue READ showFatigue WRITE setShowFatigue NOTIFY alertsChanged)
    Q_PROPERTY(bool showMilestone READ showMilestone WRITE setShowMilestone NOTIFY alertsChanged)
    Q_PROPERTY(int sessionRatingCount READ sessionRatingCount NOTIFY countsChanged)
    Q_PROPERTY(QString sessionCountText READ sessionCountText NOTIFY countsChanged)
    Q_PROPERTY(int totalRatedCount READ totalRatedCount NOTIFY countsChanged)

    Q_PROPERTY(QString ratingNotice READ ratingNotice NOTIFY voteChanged)
    Q_PROPERTY(bool noticeIsError READ noticeIsError NOTIFY voteChanged)
    // "chip", "notice" or "hint": what the instruction line under the deck shows.
    Q_PROPERTY(QString instructionKind READ instructionKind NOTIFY voteChanged)
    Q_PROPERTY(QString hintText READ hintText NOTIFY introductionChanged)
    Q_PROPERTY(bool hasLastVote READ hasLastVote NOTIFY voteChanged)
    Q_PROPERTY(int lastVoteToken READ lastVoteToken NOTIFY voteChanged)
    Q_PROPERTY(QString lastVoteDirection READ lastVoteDirection NOTIFY voteChanged)
    Q_PROPERTY(QString lastVoteName READ lastVoteName NOTIFY voteChanged)
    Q_PROPERTY(bool undoEnabled READ undoEnabled NOTIFY voteChanged)
    Q_PROPERTY(double undoOpacity READ undoOpacity NOTIFY voteChanged)
    Q_PROPERTY(QString undoHelp READ undoHelp NOTIFY voteChanged)

    Q_PROPERTY(QString requestedSwipe READ requestedSwipe NOTIFY requestedSwipeChanged)
    Q_PROPERTY(QString flashDirection READ flashDirection NOTIFY controlsChanged)
    Q_PROPERTY(QPointF dragOffset READ dragOffset WRITE setDragOffset NOTIFY controlsChanged)
    Q_PROPERTY(double progressLeft READ progressLeft NOTIFY controlsChanged)
    Q_PROPERTY(double progressUp READ progressUp NOTIFY controlsChanged)
    Q_PROPERTY(double progressRight READ progressRight NOTIFY controlsChanged)
    Q_PROPERTY(double scaleLeft READ scaleLeft NOTIFY controlsChanged)
    Q_PROPERTY(double scaleUp READ scaleUp NOTIFY controlsChanged)
    Q_PROPERTY(double scaleRight READ scaleRight NOTIFY controlsChanged)

    Q_PROPERTY(bool showTutorial READ showTutorial NOTIFY overlaysChanged)
    Q_PROPERTY(bool showIntroWelcome READ showIntroWelcome NOTIFY contentChanged)
    Q_PROPERTY(bool showHistory READ showHistory WRITE setShowHistory NOTIFY overlaysChanged)
    Q_PROPERTY(QUrl zoomImageURL READ zoomImageURL NOTIFY overlaysChanged)
    Q_PROPERTY(bool refreshCooldown READ refreshCooldown NOTIFY refreshChanged)
    Q_PROPERTY(bool showNothingNew READ showNothingNew NOTIFY refreshChanged)

    Q_PROPERTY(bool hasSeenRateWelcome READ hasSeenRateWelcome NOTIFY contentChanged)
    Q_PROPERTY(bool hasSeenRateTutorial READ hasSeenRateTutorial NOTIFY overlaysChanged)

    Q_PROPERTY(bool judgmentEnabled READ judgmentEnabled NOTIFY nudgeChanged)
    Q_PROPERTY(bool hasJudgmentNudge READ hasJudgmentNudge NOTIFY nudgeChanged)
    Q_PROPERTY(QString nudgeTitle READ nudgeTitle NOTIFY nudgeChanged)

    Q_PROPERTY(RatingHistoryModel *historyModel READ historyModel CONSTANT)
    // Longest side, in pixels, of the screenshots the cards show (and the look-ahead prepares).
    Q_PROPERTY(int cardImagePixelSize READ cardImagePixelSize CONSTANT)

public:
    // Whether the account has design judgments switched on; none when that could not be read.
    using JudgmentProbe = std::function<QCoro::Task<std::optional<bool>>()>;
    // Loads a screenshot into the shared image cache, its longer side at most `maxPixelSize`.
    using ImageLoad = std::function<QCoro::Task<>(QUrl, int maxPixelSize)>;

    // What the store reads and writes; the defaults are the application's.
    struct Services
    {
        RatingService *ratings = nullptr;
        Clock *clock = nullptr;
        UserDefaults *defaults = nullptr;
        NotificationCenter *notifications = nullptr;
        // Follows its reduce-motion answer; none: reduceMotion is set by hand.
        MotionPreference *motion = nullptr;
        // None: judgments count as switched off.
        JudgmentProbe judgmentEnabled;
        ImageLoad loadImage;
        // One "[Rate] …" line.
        std::function<void(const QString &)> log;
    };

    struct LastVote
    {
        int token = 0;
        SwipeDirection direction = SwipeDirection::right;
        SwipeCandidate candidate;
        std::optional<QUuid> ratingID;
    };

    struct JudgmentNudge
    {
        QUuid candidateID;
        bool loved = false;
        friend bool operator==(const JudgmentNudge &, const JudgmentNudge &) = default;
    };

    static inline const QString loadFailedMessage = QStringLiteral("Couldn’t load designs to rate. Please try again.");
    static inline const QString refreshFailedMessage = QStringLiteral("Couldn’t refresh designs. Please try again.");
    static inline const QString saveFailedMessage =
        QStringLiteral("That rating didn’t save. The design is back in your queue.");
    static inline const QString alreadyRatedMessage =
        QStringLiteral("You already rated that design. Your saved rating is unchanged.");
    static inline const QString undoFailedMessage = QStringLiteral("Couldn’t undo this rating. Please try again.");

    static inline const QString welcomeKey = QStringLiteral("hasSeenRateWelcome");
    static inline const QString tutorialKey = QStringLiteral("hasSeenRateTutorial");
    static inline const QString totalKey = QStringLiteral("totalRatedCount");
    static inline const QString nudgeShownKey = QStringLiteral("judgmentNudgeShownAt");
    static inline const QString didSubmitRating = QStringLiteral("didSubmitRating");
    static inline const QString openDesignJudgment = QStringLiteral("openDesignJudgment");

    static constexpr int pageSize = 20;
    // The widest a card shows its screenshot, in device-independent pixels.
    static constexpr int cardImageExtent = 760;
    static constexpr int introductionGoal = 5;
    static constexpr int topUpBelow = 5;
    static constexpr int fatigueCount = 50;
    static constexpr int milestoneCount = 20;
    static constexpr double nudgeInterval = 86400;
    // How long a pressed reaction button stays lit.
    static constexpr std::chrono::milliseconds flashDuration{350};
    // From the welcome's "Start" to the tutorial.
    static constexpr std::chrono::milliseconds tutorialDelay{600};
    // How long "Nothing new" shows after an empty refresh, then how long refreshing rests.
    static constexpr std::chrono::seconds nothingNewDuration{2};
    static constexpr std::chrono::seconds refreshRestDuration{15};
    // How long a saved vote can be undone.
    static constexpr std::chrono::seconds undoWindowDuration{5};
    // How long the judgment nudge stays.
    static constexpr std::chrono::seconds nudgeDuration{9};

    static Services applicationServices();

    explicit RateStore(Services services, QObject *parent = nullptr);
    ~RateStore() override;

    // The journey while the screen runs as the introduction (an object implementing
    // RatingJourney), or null.
    QObject *introduction() const { return m_introduction; }
    void setIntroduction(QObject *introduction);
    bool hasIntroduction() const { return journey() != nullptr; }
    int introductionRatingCount() const;
    bool isIntroductionComplete() const;
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool on);

    QString content() const;
    bool showsIntroWelcome() const;
    bool showsControlBar() const { return !hasIntroduction() && hasSeenRateWelcome(); }

    const QList<SwipeCandidate> &candidates() const { return m_candidates; }
    int currentIndex() const { return m_currentIndex; }
    int candidateCount() const { return int(m_candidates.size()); }
    bool hasCard() const { return m_currentIndex < m_candidates.size(); }
    SwipeCandidate topCandidate() const;
    QString topCandidateID() const;
    QUrl authorURL() const;
    bool isLoading() const { return m_isLoading; }
    bool isUndoing() const { return m_isUndoing; }
    bool isFetchingMore() const { return m_isFetchingMore; }
    QString loadError() const { return m_loadError.value_or(QString()); }
    bool hasLoadError() const { return m_loadError.has_value(); }
    bool showFatigue() const { return m_showFatigue; }
    void setShowFatigue(bool on);
    bool showMilestone() const { return m_showMilestone; }
    void setShowMilestone(bool on);
    QUuid sessionId() const { return m_sessionId; }
    int sessionRatingCount() const { return m_sessionRatingCount; }
    QString sessionCountText() const;
    int totalRatedCount() const;
    QDateTime cardShownAt() const { return m_cardShownAt; }

    QString ratingNotice() const { return m_ratingNotice.value_or(QString()); }
    bool hasNotice() const { return m_ratingNotice.has_value(); }
    bool noticeIsError() const { return m_noticeIsError; }
    QString instructionKind() const;
    QString hintText() const;
    const std::optional<LastVote> &lastVote() const { return m_lastVote; }
    bool hasLastVote() const { return m_lastVote.has_value(); }
    int lastVoteToken() const { return m_lastVote ? m_lastVote->token : 0; }
    QString lastVoteDirection() const;
    QString lastVoteName() const;
    bool undoEnabled() const;
    double undoOpacity() const;
    QString undoHelp() const;
    int latestVoteToken() const { return m_latestVoteToken; }

    QString requestedSwipe() const;
    QString flashDirection() const;
    QPointF dragOffset() const { return m_dragOffset; }
    void setDragOffset(QPointF offset);
    // How far each reaction button is filled (0…1) and its scale, for "left", "up" or "right".
    Q_INVOKABLE double buttonProgress(const QString &direction) const;
    Q_INVOKABLE double buttonScale(const QString &direction) const;
    double progressLeft() const { return buttonProgress(QStringLiteral("left")); }
    double progressUp() const { return buttonProgress(QStringLiteral("up")); }
    double progressRight() const { return buttonProgress(QStringLiteral("right")); }
    double scaleLeft() const { return buttonScale(QStringLiteral("left")); }
    double scaleUp() const { return buttonScale(QStringLiteral("up")); }
    double scaleRight() const { return buttonScale(QStringLiteral("right")); }

    bool showTutorial() const { return m_showTutorial; }
    bool showIntroWelcome() const { return m_showIntroWelcome; }
    bool showHistory() const { return m_showHistory; }
    void setShowHistory(bool on);
    QUrl zoomImageURL() const { return m_zoomImageURL.value_or(QUrl()); }
    bool refreshCooldown() const { return m_refreshCooldown; }
    bool showNothingNew() const { return m_showNothingNew; }

    bool hasSeenRateWelcome() const;
    bool hasSeenRateTutorial() const;

    bool judgmentEnabled() const { return m_judgmentEnabled; }
    const std::optional<JudgmentNudge> &judgmentNudge() const { return m_judgmentNudge; }
    bool hasJudgmentNudge() const { return m_judgmentNudge.has_value(); }
    QString nudgeTitle() const;

    RatingHistoryModel *historyModel() const { return m_history; }
    // cardImageExtent at the highest device pixel ratio of the screens: the card's screenshot
    // is decoded and scaled to this off the GUI thread, never drawn down from full size.
    int cardImagePixelSize() const;

    // The screen came into view: a fresh screen state, then the judgment probe and the
    // appearing task (load, or the welcome screen).
    Q_INVOKABLE void appear();
    // The screen went away: its tasks and timers stop; running commits and undos go on.
    Q_INVOKABLE void disappear();

    Q_INVOKABLE void loadCandidates();
    QCoro::Task<> loadCandidatesNow();
    bool canSwipe() const;
    Q_INVOKABLE void requestSwipe(const QString &direction);
    void requestSwipe(SwipeDirection direction);
    Q_INVOKABLE void handleArrowKey(const QString &direction);
    // A key press of the focused screen (also a repeat): true when the screen handles it.
    // Return presses the default button of an overlay ("Got it", "Start").
    Q_INVOKABLE bool handleKey(int key, const QString &text);
    Q_INVOKABLE void reactionTapped(const QString &direction);
    // The top card flew off towards `direction` / could not play a requested swipe.
    Q_INVOKABLE void swipeFromCard(const QString &direction);
    Q_INVOKABLE void swipeDropped(const QString &direction);
    Q_INVOKABLE void tapCard();
    void handleSwipe(SwipeDirection direction);
    Q_INVOKABLE void undoLastVote();
    Q_INVOKABLE void handleRatingRemoved(const QString &ratingID);
    void handleRatingRemoved(const QUuid &ratingID);
    Q_INVOKABLE void finishSession();
    Q_INVOKABLE void refreshCandidates();
    QCoro::Task<> refreshCandidatesNow();
    Q_INVOKABLE void openJudgmentFromNudge();
    Q_INVOKABLE void closeZoom();

    Q_INVOKABLE void startSwiping();
    Q_INVOKABLE void dismissTutorial();
    Q_INVOKABLE void startIntroduction();

Q_SIGNALS:
    void introductionChanged();
    void reduceMotionChanged();
    void contentChanged();
    void deckChanged();
    void alertsChanged();
    void countsChanged();
    void voteChanged();
    void requestedSwipeChanged();
    void controlsChanged();
    void overlaysChanged();
    void refreshChanged();
    void nudgeChanged();
    // The screen takes keyboard focus (appearing, a sheet closed, the welcome dismissed).
    void focusRequested();

private:
    // A task's view of the store: the store itself, still showing the screen the task was
    // started for, or gone / showing a later screen.
    struct Screen
    {
        QPointer<RateStore> store;
        quint64 number = 0;
        bool live() const { return store && store->m_screen == number; }
    };

    RatingJourney *journey() const;
    Screen screen() { return {this, m_screen}; }
    void resetScreenState();
    void startSession(const QList<SwipeCandidate> &candidates);
    void prefetchUpcoming();
    QCoro::Task<> loadCurrentImage();
    void startTopUp();
    void setLastVote(std::optional<LastVote> vote);
    void setNotice(std::optional<QString> notice, bool isError);
    void setLoading(bool on);
    void setLoadError(std::optional<QString> error);
    void setRequestedSwipe(std::optional<SwipeDirection> direction);
    void setFlash(std::optional<SwipeDirection> direction);
    void setShowTutorial(bool on);
    void setRefreshState(bool nothingNew, bool cooldown);
    void setUndoing(bool on);
    void setJudgmentNudge(std::optional<JudgmentNudge> nudge);
    void setSessionRatingCount(int count);
    void setTotalRatedCount(qint64 count);
    void savedVote(int token, const QUuid &ratingID);
    void startUndoTimer();
    void offerJudgmentNudge(const SwipeCandidate &candidate, bool loved);
    void log(const QString &line) const;

    static QCoro::Task<> appearing(Screen screen, CancelToken cancel);
    static QCoro::Task<> loadJudgmentEnabled(Screen screen, JudgmentProbe probe);
    static QCoro::Task<> load(Screen screen, RatingService *ratings, CancelToken cancel);
    static QCoro::Task<> refresh(Screen screen, Services services, CancelToken cancel);
    static QCoro::Task<> fetchMore(Screen screen, RatingService *ratings);
    static QCoro::Task<> commitRating(Screen screen, Services services, QPointer<QObject> journey,
                                      SwipeCandidate candidate, int rating, int position, QDateTime shownAt,
                                      int token, QUuid sessionId);
    static QCoro::Task<> alertChecks(Screen screen, RatingService *ratings);
    static bool isSaved(const RatingService::Result<RatingSaveOutcome> &outcome);
    // A commit's outcome: what outlives the screen, then what only the live screen shows.
    static void recordCommit(const Services &services, const QPointer<QObject> &journey,
                             const RatingService::Result<RatingSaveOutcome> &outcome);
    static QCoro::Task<> showCommit(Screen screen, RatingService *ratings,
                                    RatingService::Result<RatingSaveOutcome> outcome, SwipeCandidate candidate,
                                    int rating, int token);
    static QCoro::Task<> performUndo(Screen screen, Services services, QPointer<QObject> journey, QUuid ratingID,
                                     LastVote vote);
    // An undo's outcome on the live screen.
    void showUndo(bool removed, const LastVote &vote);
    static QCoro::Task<> clearFlash(Screen screen, Clock *clock, SwipeDirection direction);
    static QCoro::Task<> showTutorialLater(Screen screen, Clock *clock, CancelToken cancel);
    static QCoro::Task<> undoWindow(Screen screen, Clock *clock, CancelToken cancel);
    static QCoro::Task<> nudgeWindow(Screen screen, Clock *clock, CancelToken cancel);
    // Takes one recorded reaction back from the total default and the journey.
    static void takeBackRecordedCount(const Services &services, const QPointer<QObject> &journey);

    Services m_services;
    RatingHistoryModel *m_history = nullptr;
    QPointer<QObject> m_introduction;
    QMetaObject::Connection m_journeyConnection;
    bool m_reduceMotion = false;
    quint64 m_screen = 0;
    CancelToken m_screenLife;

    QList<SwipeCandidate> m_candidates;
    int m_currentIndex = 0;
    bool m_isLoading = true;
    bool m_isUndoing = false;
    bool m_isFetchingMore = false;
    std::optional<QString> m_loadError;
    bool m_showFatigue = false;
    bool m_showMilestone = false;
    QUuid m_sessionId;
    int m_sessionRatingCount = 0;
    QDateTime m_cardShownAt;
    std::optional<QString> m_ratingNotice;
    bool m_noticeIsError = false;
    std::optional<LastVote> m_lastVote;
    TaskHandle m_undoTimer;
    int m_latestVoteToken = 0;
    std::optional<SwipeDirection> m_requestedSwipe;
    std::optional<SwipeDirection> m_flashDirection;
    bool m_showTutorial = false;
    bool m_showIntroWelcome = true;
    bool m_showHistory = false;
    bool m_refreshCooldown = false;
    bool m_showNothingNew = false;
    std::optional<QUrl> m_zoomImageURL;
    QPointF m_dragOffset;
    std::optional<JudgmentNudge> m_judgmentNudge;
    bool m_judgmentEnabled = false;
    TaskHandle m_nudgeTimer;
};
