#pragma once

#include "RateJudgmentNudge.h"
#include "RateOverlays.h"
#include "RateReactionButtons.h"
#include "RateVoteLine.h"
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
// starts a fresh screen state, and disappear() when it goes. The parts of the screen that keep
// state of their own are small objects the store owns and drives: the line under the deck
// (RateVoteLine), the reaction buttons (RateReactionButtons), the judgment nudge
// (RateJudgmentNudge) and what covers the deck (RateOverlays).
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

    // The main content.
    Q_PROPERTY(Content content READ content NOTIFY contentChanged)
    // What the screen shows once the top card is rated: Empty or Completion while that rating
    // would end the deck (the card is the last one, or the reaction is the introduction's
    // last), so that the page can make that view ahead of time; otherwise what it shows now.
    Q_PROPERTY(Content contentAfterRating READ contentAfterRating NOTIFY contentChanged)
    Q_PROPERTY(bool showsIntroWelcome READ showsIntroWelcome NOTIFY contentChanged)
    Q_PROPERTY(bool showsControlBar READ showsControlBar NOTIFY contentChanged)

    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY deckChanged)
    Q_PROPERTY(int candidateCount READ candidateCount NOTIFY deckChanged)
    Q_PROPERTY(bool hasCard READ hasCard NOTIFY deckChanged)
    Q_PROPERTY(SwipeCandidate topCandidate READ topCandidate NOTIFY deckChanged)
    Q_PROPERTY(QString topCandidateID READ topCandidateID NOTIFY deckChanged)
    // The design that comes on top after this one, for a card made ahead of time.
    Q_PROPERTY(SwipeCandidate nextCandidate READ nextCandidate NOTIFY deckChanged)
    Q_PROPERTY(QString nextCandidateID READ nextCandidateID NOTIFY deckChanged)
    Q_PROPERTY(QUrl authorURL READ authorURL NOTIFY deckChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY contentChanged)
    Q_PROPERTY(bool isFetchingMore READ isFetchingMore NOTIFY deckChanged)
    Q_PROPERTY(QString loadError READ loadError NOTIFY contentChanged)
    Q_PROPERTY(int sessionRatingCount READ sessionRatingCount NOTIFY countsChanged)
    Q_PROPERTY(QString sessionCountText READ sessionCountText NOTIFY countsChanged)
    Q_PROPERTY(int totalRatedCount READ totalRatedCount NOTIFY countsChanged)

    // The rating the top card is asked to play, NoDirection for none.
    Q_PROPERTY(SwipeDirections::Direction requestedSwipe READ requestedSwipe NOTIFY requestedSwipeChanged)

    Q_PROPERTY(bool showIntroWelcome READ showIntroWelcome NOTIFY contentChanged)
    Q_PROPERTY(bool refreshCooldown READ refreshCooldown NOTIFY refreshChanged)
    Q_PROPERTY(bool showNothingNew READ showNothingNew NOTIFY refreshChanged)

    Q_PROPERTY(bool hasSeenRateWelcome READ hasSeenRateWelcome NOTIFY contentChanged)
    Q_PROPERTY(bool hasSeenRateTutorial READ hasSeenRateTutorial NOTIFY contentChanged)

    // The parts of the screen with state of their own.
    Q_PROPERTY(RateVoteLine *voteLine READ voteLine CONSTANT)
    Q_PROPERTY(RateReactionButtons *buttons READ buttons CONSTANT)
    Q_PROPERTY(RateJudgmentNudge *nudge READ nudge CONSTANT)
    Q_PROPERTY(RateOverlays *overlays READ overlays CONSTANT)

    Q_PROPERTY(RatingHistoryModel *historyModel READ historyModel CONSTANT)
    // Longest side, in pixels, of the screenshots the cards show (and the look-ahead prepares).
    Q_PROPERTY(int cardImagePixelSize READ cardImagePixelSize CONSTANT)

public:
    // The main content: the introduction's end, a load, a failed load, the cards, "All caught
    // up" or the welcome.
    enum class Content { Completion, Loading, LoadError, Deck, Empty, Welcome };
    Q_ENUM(Content)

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

    using LastVote = RateVoteLine::LastVote;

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

    Content content() const;
    Content contentAfterRating() const;
    bool showsIntroWelcome() const;
    bool showsControlBar() const { return !hasIntroduction() && hasSeenRateWelcome(); }

    const QList<SwipeCandidate> &candidates() const { return m_candidates; }
    int currentIndex() const { return m_currentIndex; }
    int candidateCount() const { return int(m_candidates.size()); }
    bool hasCard() const { return m_currentIndex < m_candidates.size(); }
    SwipeCandidate topCandidate() const;
    QString topCandidateID() const;
    SwipeCandidate nextCandidate() const;
    QString nextCandidateID() const;
    QUrl authorURL() const;
    bool isLoading() const { return m_isLoading; }
    bool isFetchingMore() const { return m_isFetchingMore; }
    QString loadError() const { return m_loadError.value_or(QString()); }
    bool hasLoadError() const { return m_loadError.has_value(); }
    QUuid sessionId() const { return m_sessionId; }
    int sessionRatingCount() const { return m_sessionRatingCount; }
    QString sessionCountText() const;
    int totalRatedCount() const;
    QDateTime cardShownAt() const { return m_cardShownAt; }

    int latestVoteToken() const { return m_latestVoteToken; }

    SwipeDirection requestedSwipe() const { return SwipeDirections::orNone(m_requestedSwipe); }

    bool showIntroWelcome() const { return m_showIntroWelcome; }
    bool refreshCooldown() const { return m_refreshCooldown; }
    bool showNothingNew() const { return m_showNothingNew; }

    bool hasSeenRateWelcome() const;
    bool hasSeenRateTutorial() const;

    RatingHistoryModel *historyModel() const { return m_history; }
    RateVoteLine *voteLine() const { return m_voteLine; }
    RateReactionButtons *buttons() const { return m_buttons; }
    RateJudgmentNudge *nudge() const { return m_nudge; }
    RateOverlays *overlays() const { return m_overlays; }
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
    Q_INVOKABLE void requestSwipe(SwipeDirections::Direction direction);
    Q_INVOKABLE void handleArrowKey(SwipeDirections::Direction direction);
    // A key press of the focused screen (also a repeat): true when the screen handles it.
    // Return presses the default button of an overlay ("Got it", "Start").
    Q_INVOKABLE bool handleKey(int key, const QString &text);
    Q_INVOKABLE void reactionTapped(SwipeDirections::Direction direction);
    // The top card flew off towards `direction` / could not play a requested swipe.
    Q_INVOKABLE void swipeFromCard(SwipeDirections::Direction direction);
    Q_INVOKABLE void swipeDropped(SwipeDirections::Direction direction);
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
    void countsChanged();
    void requestedSwipeChanged();
    void refreshChanged();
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
    void setLoading(bool on);
    void setLoadError(std::optional<QString> error);
    void setRequestedSwipe(std::optional<SwipeDirection> direction);
    void setRefreshState(bool nothingNew, bool cooldown);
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
    RateVoteLine *m_voteLine = nullptr;
    RateReactionButtons *m_buttons = nullptr;
    RateJudgmentNudge *m_nudge = nullptr;
    RateOverlays *m_overlays = nullptr;
    QPointer<QObject> m_introduction;
    QMetaObject::Connection m_journeyConnection;
    bool m_reduceMotion = false;
    quint64 m_screen = 0;
    CancelToken m_screenLife;

    QList<SwipeCandidate> m_candidates;
    int m_currentIndex = 0;
    bool m_isLoading = true;
    bool m_isFetchingMore = false;
    std::optional<QString> m_loadError;
    QUuid m_sessionId;
    int m_sessionRatingCount = 0;
    QDateTime m_cardShownAt;
    TaskHandle m_undoTimer;
    int m_latestVoteToken = 0;
    std::optional<SwipeDirection> m_requestedSwipe;
    bool m_showIntroWelcome = true;
    bool m_refreshCooldown = false;
    bool m_showNothingNew = false;
    TaskHandle m_nudgeTimer;
};
