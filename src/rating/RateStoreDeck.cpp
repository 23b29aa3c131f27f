#include "RateStore.h"

#include "Analytics.h"
#include "Clock.h"
#include "LibraryNotifications.h"
#include "LibraryPaging.h"
#include "NotificationCenter.h"
#include "RatingJourney.h"
#include "RatingService.h"
#include "UserDefaults.h"

#include <QGuiApplication>
#include <QSet>

#include <cmath>

// MARK: Loading

void RateStore::loadCandidates()
{
    load(screen(), m_services.ratings, m_screenLife);
}

QCoro::Task<> RateStore::loadCandidatesNow()
{
    return load(screen(), m_services.ratings, m_screenLife);
}

QCoro::Task<> RateStore::load(Screen screen, RatingService *ratings, CancelToken cancel)
{
    RateStore *self = screen.store;
    self->setLoading(true);
    self->setLoadError(std::nullopt);
    if (self->m_voteLine->hasNotice())
        self->m_voteLine->setNotice(std::nullopt, self->m_voteLine->noticeIsError());
    QCoro::Task<RatingService::Result<QList<SwipeCandidate>>> fetch = ratings->fetchCandidates(pageSize, cancel);
    const RatingService::Result<QList<SwipeCandidate>> fetched = co_await std::move(fetch);
    if (!screen.live())
        co_return;
    if (!fetched && fetched.error().isCancelled()) {
        // Given up (the account changed while it read): nothing failed that the page could show.
        screen.store->setLoading(false);
        co_return;
    }
    if (!fetched) {
        screen.store->setLoadError(loadFailedMessage);
        screen.store->log(QStringLiteral("[Rate] load error: ") + fetched.error().message());
        screen.store->setLoading(false);
        co_return;
    }
    screen.store->startSession(*fetched);
    screen.store->prefetchUpcoming();
    QCoro::Task<> current = screen.store->loadCurrentImage();
    co_await std::move(current);
    if (screen.live())
        screen.store->setLoading(false);
}

void RateStore::startSession(const QList<SwipeCandidate> &candidates)
{
    m_candidates = candidates;
    m_currentIndex = 0;
    m_sessionId = QUuid::createUuid();
    m_cardShownAt = m_services.clock->now();
    setSessionRatingCount(0);
    Q_EMIT deckChanged();
    Q_EMIT contentChanged();
}

int RateStore::cardImagePixelSize() const
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return int(std::ceil(cardImageExtent * std::max<qreal>(1, ratio)));
}

void RateStore::prefetchUpcoming()
{
    if (!m_services.loadImage)
        return;
    const qsizetype end = std::min(m_candidates.size(), qsizetype(m_currentIndex) + 4);
    for (qsizetype i = m_currentIndex + 1; i < end; ++i) {
        if (const std::optional<QUrl> url = m_candidates.at(i).screenshotURL())
            m_services.loadImage(*url, cardImagePixelSize()); // runs on by itself; its result is dropped
    }
}

QCoro::Task<> RateStore::loadCurrentImage()
{
    if (!m_services.loadImage || !hasCard())
        co_return;
    const std::optional<QUrl> url = m_candidates.at(m_currentIndex).screenshotURL();
    if (!url)
        co_return;
    QCoro::Task<> load = m_services.loadImage(*url, cardImagePixelSize());
    co_await std::move(load);
}

// MARK: The swipe handler

void RateStore::handleSwipe(SwipeDirection direction)
{
    setRequestedSwipe(std::nullopt);
    if (!hasCard() || isIntroductionComplete())
        return;
    const SwipeCandidate candidate = m_candidates.at(m_currentIndex);
    const int rating = SwipeDirections::ratingValue(direction);
    const QDateTime shownAt = m_cardShownAt;

    setSessionRatingCount(m_sessionRatingCount + 1);
    setTotalRatedCount(totalRatedCount() + 1);
    if (RatingJourney *j = journey())
        j->recordRating();
    const int position = m_sessionRatingCount;
    const int token = ++m_latestVoteToken;
    m_undoTimer.cancel();
    m_voteLine->setNotice(std::nullopt, false);
    m_voteLine->setLastVote(LastVote{token, direction, candidate, std::nullopt});

    m_buttons->setDragOffset({});
    ++m_currentIndex;
    m_cardShownAt = m_services.clock->now();
    Q_EMIT deckChanged();
    Q_EMIT contentChanged();

    prefetchUpcoming();
    Analytics::track(AnalyticsEvent::designRated, {{QStringLiteral("rating_value"), rating},
                                                   {QStringLiteral("source"), QStringLiteral("mac_swipe")},
                                                   {QStringLiteral("direction"), SwipeDirections::text(direction)}});
    commitRating(screen(), m_services, m_introduction, candidate, rating, position, shownAt, token, m_sessionId);
    if (!isIntroductionComplete() && m_candidates.size() - m_currentIndex <= topUpBelow && !m_isFetchingMore)
        startTopUp();
}

// MARK: Commit

QCoro::Task<> RateStore::commitRating(Screen screen, Services services, QPointer<QObject> journey,
                                      SwipeCandidate candidate, int rating, int position, QDateTime shownAt,
                                      int token, QUuid sessionId)
{
    const QDateTime ratedAt = services.clock->now();
    const std::optional<QUuid> user = LibraryPaging::signedInUserID(services.ratings->client());
    RatingService::Result<RatingSaveOutcome> outcome = ratingFailure(RatingServiceError::notAuthenticated);
    if (user) {
        RatingSubmission submission;
        submission.id = QUuid::createUuid();
        submission.userID = *user;
        submission.sampleID = candidate.id;
        submission.rating = rating;
        submission.sessionID = sessionId;
        submission.sessionPosition = position;
        submission.shownAt = shownAt;
        submission.ratedAt = ratedAt;
        QCoro::Task<RatingService::Result<RatingSaveOutcome>> save = services.ratings->saveRating(submission);
        outcome = co_await std::move(save);
    }

    recordCommit(services, journey, outcome);
    if (!screen.live())
        co_return;
    QCoro::Task<> showing = showCommit(screen, services.ratings, outcome, candidate, rating, token);
    co_await std::move(showing);
}

bool RateStore::isSaved(const RatingService::Result<RatingSaveOutcome> &outcome)
{
    return outcome && outcome->kind() == RatingSaveOutcome::Kind::saved;
}

void RateStore::recordCommit(const Services &services, const QPointer<QObject> &journey,
                             const RatingService::Result<RatingSaveOutcome> &outcome)
{
    if (isSaved(outcome)) {
        services.notifications->post(LibraryNotifications::didSubmitRating);
        return;
    }
    takeBackRecordedCount(services, journey);
    if (!outcome) {
        Analytics::track(AnalyticsEvent::ratingSaveFailed,
                         {{QStringLiteral("error_code"), RatingService::analyticsErrorCode(outcome.error())},
                          {QStringLiteral("source"), QStringLiteral("mac_swipe")}});
    }
}

QCoro::Task<> RateStore::showCommit(Screen screen, RatingService *ratings,
                                    RatingService::Result<RatingSaveOutcome> outcome, SwipeCandidate candidate,
                                    int rating, int token)
{
    RateStore *self = screen.store;
    if (isSaved(outcome)) {
        self->savedVote(token, outcome->savedId());
        if (rating == 1 || rating == -1)
            self->offerJudgmentNudge(candidate, rating == 1);
        if (self->hasIntroduction())
            co_return;
        if (self->m_sessionRatingCount == fatigueCount)
            self->m_overlays->setShowFatigue(true);
        QCoro::Task<> checks = alertChecks(screen, ratings);
        co_await std::move(checks);
        co_return;
    }
    self->setSessionRatingCount(std::max(0, self->m_sessionRatingCount - 1));
    if (self->m_voteLine->lastVoteToken() == token)
        self->m_voteLine->setLastVote(std::nullopt);
    if (outcome) { // already rated
        self->m_voteLine->setNotice(alreadyRatedMessage, false);
        co_return;
    }
    self->m_candidates.append(candidate);
    Q_EMIT self->deckChanged();
    Q_EMIT self->contentChanged();
    self->m_voteLine->setNotice(saveFailedMessage, true);
}

QCoro::Task<> RateStore::alertChecks(Screen screen, RatingService *ratings)
{
    QCoro::Task<RatingService::Result<qint64>> read = ratings->fetchRatingCount();
    const RatingService::Result<qint64> count = co_await std::move(read);
    if (screen.live() && count && *count == milestoneCount)
        screen.store->m_overlays->setShowMilestone(true);
}

void RateStore::takeBackRecordedCount(const Services &services, const QPointer<QObject> &journey)
{
    const qint64 total = services.defaults->intValue(totalKey, 0);
    services.defaults->setInt(totalKey, std::max<qint64>(0, total - 1));
    if (RatingJourney *j = qobject_cast<RatingJourney *>(journey.data()))
        j->undoRating();
}

void RateStore::savedVote(int token, const QUuid &ratingID)
{
    if (m_voteLine->markSaved(token, ratingID))
        startUndoTimer();
}

void RateStore::startUndoTimer()
{
    m_undoTimer.cancel();
    const Screen s = screen();
    Clock *clock = m_services.clock;
    m_undoTimer = TaskHandle::start([s, clock](CancelToken cancel) { return undoWindow(s, clock, cancel); });
}

QCoro::Task<> RateStore::undoWindow(Screen screen, Clock *clock, CancelToken cancel)
{
    QCoro::Task<bool> wait = clock->sleep(undoWindowDuration, cancel, ClockKind::BootTime);
    co_await std::move(wait);
    if (!cancel.isCancelled() && screen.live())
        screen.store->m_voteLine->setLastVote(std::nullopt);
}

// MARK: Undo

void RateStore::undoLastVote()
{
    const std::optional<LastVote> &vote = m_voteLine->lastVote();
    if (m_overlays->coversDeck() || m_voteLine->isUndoing() || m_requestedSwipe || !vote || !vote->ratingID)
        return;
    m_undoTimer.cancel();
    m_voteLine->setUndoing(true);
    performUndo(screen(), m_services, m_introduction, *vote->ratingID, *vote);
}

QCoro::Task<> RateStore::performUndo(Screen screen, Services services, QPointer<QObject> journey, QUuid ratingID,
                                     LastVote vote)
{
    QCoro::Task<RatingService::Result<void>> remove = services.ratings->deleteRating(ratingID);
    const RatingService::Result<void> removed = co_await std::move(remove);
    if (removed) {
        takeBackRecordedCount(services, journey);
        services.notifications->post(LibraryNotifications::didSubmitRating);
    }
    if (screen.live())
        screen.store->showUndo(removed.has_value(), vote);
}

void RateStore::showUndo(bool removed, const LastVote &vote)
{
    if (!removed) {
        m_voteLine->setNotice(undoFailedMessage, true);
        m_voteLine->setLastVote(std::nullopt);
        m_voteLine->setUndoing(false);
        return;
    }
    m_candidates.insert(std::min(qsizetype(m_currentIndex), m_candidates.size()), vote.candidate);
    Q_EMIT deckChanged();
    Q_EMIT contentChanged();
    setSessionRatingCount(std::max(0, m_sessionRatingCount - 1));
    m_cardShownAt = m_services.clock->now();
    m_voteLine->setLastVote(std::nullopt);
    m_voteLine->setUndoing(false);
}

void RateStore::handleRatingRemoved(const QString &ratingID)
{
    handleRatingRemoved(QUuid::fromString(ratingID));
}

void RateStore::handleRatingRemoved(const QUuid &ratingID)
{
    const std::optional<LastVote> &vote = m_voteLine->lastVote();
    if (vote && vote->ratingID == ratingID) {
        m_undoTimer.cancel();
        m_voteLine->setLastVote(std::nullopt);
    }
    setTotalRatedCount(std::max(0, totalRatedCount() - 1));
}

// MARK: Top-up and refresh

void RateStore::startTopUp()
{
    m_isFetchingMore = true;
    Q_EMIT deckChanged();
    fetchMore(screen(), m_services.ratings);
}

QCoro::Task<> RateStore::fetchMore(Screen screen, RatingService *ratings)
{
    QCoro::Task<RatingService::Result<QList<SwipeCandidate>>> fetch = ratings->fetchCandidates(pageSize);
    const RatingService::Result<QList<SwipeCandidate>> fetched = co_await std::move(fetch);
    if (!screen.live())
        co_return;
    RateStore *self = screen.store;
    if (fetched) {
        QSet<QUuid> ids;
        for (const SwipeCandidate &c : self->m_candidates)
            ids.insert(c.id);
        for (const SwipeCandidate &c : *fetched) {
            if (!ids.contains(c.id)) {
                ids.insert(c.id);
                self->m_candidates.append(c);
            }
        }
        self->prefetchUpcoming();
    }
    self->m_isFetchingMore = false;
    Q_EMIT self->deckChanged();
    Q_EMIT self->contentChanged();
}

void RateStore::refreshCandidates()
{
    refresh(screen(), m_services, m_screenLife);
}

QCoro::Task<> RateStore::refreshCandidatesNow()
{
    return refresh(screen(), m_services, m_screenLife);
}

QCoro::Task<> RateStore::refresh(Screen screen, Services services, CancelToken cancel)
{
    QCoro::Task<RatingService::Result<QList<SwipeCandidate>>> fetch = services.ratings->fetchCandidates(pageSize);
    const RatingService::Result<QList<SwipeCandidate>> fetched = co_await std::move(fetch);
    if (!screen.live())
        co_return;
    if (!fetched) {
        screen.store->setLoadError(refreshFailedMessage);
        screen.store->log(QStringLiteral("[Rate] refresh error: ") + fetched.error().message());
        co_return;
    }
    if (!fetched->isEmpty()) {
        screen.store->startSession(*fetched);
        screen.store->prefetchUpcoming();
        co_return;
    }
    screen.store->setRefreshState(true, false);
    QCoro::Task<bool> notice = services.clock->sleep(nothingNewDuration, cancel, ClockKind::BootTime);
    co_await std::move(notice);
    if (!screen.live())
        co_return;
    screen.store->setRefreshState(false, true);
    QCoro::Task<bool> rest = services.clock->sleep(refreshRestDuration, cancel, ClockKind::BootTime);
    co_await std::move(rest);
    if (screen.live())
        screen.store->setRefreshState(false, false);
}

// MARK: Judgment nudge

void RateStore::offerJudgmentNudge(const SwipeCandidate &candidate, bool loved)
{
    const double now = double(m_services.clock->now().toMSecsSinceEpoch()) / 1000.0;
    if (!m_nudge->enabled() || hasIntroduction() || m_sessionRatingCount < 3
        || now - m_services.defaults->doubleValue(nudgeShownKey, 0) < nudgeInterval)
        return;
    m_services.defaults->setDouble(nudgeShownKey, now);
    m_nudge->setNudge(RateJudgmentNudge::Nudge{candidate.id, loved});
    Analytics::track(AnalyticsEvent::vorlaJudgmentNudgeShown,
                     {{QStringLiteral("source"), QStringLiteral("rate")}, {QStringLiteral("loved"), loved}});
    m_nudgeTimer.cancel();
    const Screen s = screen();
    Clock *clock = m_services.clock;
    m_nudgeTimer = TaskHandle::start([s, clock](CancelToken cancel) { return nudgeWindow(s, clock, cancel); });
}

QCoro::Task<> RateStore::nudgeWindow(Screen screen, Clock *clock, CancelToken cancel)
{
    QCoro::Task<bool> wait = clock->sleep(nudgeDuration, cancel, ClockKind::BootTime);
    co_await std::move(wait);
    if (!cancel.isCancelled() && screen.live())
        screen.store->m_nudge->setNudge(std::nullopt);
}

void RateStore::openJudgmentFromNudge()
{
    if (!m_nudge->shown())
        return;
    const RateJudgmentNudge::Nudge nudge = *m_nudge->nudge();
    m_nudgeTimer.cancel();
    m_nudge->setNudge(std::nullopt);
    Analytics::track(AnalyticsEvent::vorlaJudgmentNudgeTapped,
                     {{QStringLiteral("source"), QStringLiteral("rate")}, {QStringLiteral("loved"), nudge.loved}});
    m_services.notifications->post(LibraryNotifications::openDesignJudgment, QVariant::fromValue(nudge.candidateID),
                                   {{QStringLiteral("source"), QStringLiteral("rate")}});
}
