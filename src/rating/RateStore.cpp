#include "RateStore.h"

#include "Clock.h"
#include "MotionPreference.h"
#include "NotificationCenter.h"
#include "RatingHistoryModel.h"
#include "RatingJourney.h"
#include "RatingService.h"
#include "StorageImageLoader.h"
#include "UserDefaults.h"

#include <QTextStream>

#include <cstdio>

namespace {

QCoro::Task<> loadIntoImageCache(QUrl url, int maxPixelSize)
{
    QCoro::Task<StorageImageResult> load = StorageImageLoader::shared().image(url, maxPixelSize);
    co_await std::move(load); // the image (or the error) is dropped: the cache keeps it
}

void printLine(const QString &line)
{
    QTextStream out(stdout);
    out << line << Qt::endl;
}

} // namespace

RateStore::Services RateStore::applicationServices()
{
    Services services;
    services.ratings = &RatingService::shared();
    services.clock = Clock::system();
    services.defaults = UserDefaults::standard();
    services.notifications = NotificationCenter::defaultCenter();
    services.motion = MotionPreference::shared();
    services.loadImage = loadIntoImageCache;
    services.log = printLine;
    return services;
}

RateStore::RateStore(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    RatingHistoryModel::Services history;
    history.client = m_services.ratings ? &m_services.ratings->client() : nullptr;
    history.notifications = m_services.notifications;
    history.ratings = m_services.ratings;
    m_history = new RatingHistoryModel(history, this);
    m_voteLine = new RateVoteLine(this);
    m_buttons = new RateReactionButtons(this);
    m_nudge = new RateJudgmentNudge(this);
    m_overlays = new RateOverlays(this);
    connect(m_overlays, &RateOverlays::sheetClosed, this, &RateStore::focusRequested);
    m_history->setOnRemoved([self = QPointer<RateStore>(this)](QUuid ratingID) {
        if (self)
            self->handleRatingRemoved(ratingID);
    });
    if (m_services.motion) {
        m_reduceMotion = m_services.motion->reduceMotion();
        m_buttons->setReduceMotion(m_reduceMotion);
        connect(m_services.motion, &MotionPreference::reduceMotionChanged, this,
                [this] { setReduceMotion(m_services.motion->reduceMotion()); });
    }
    if (m_services.defaults) {
        connect(m_services.defaults, &UserDefaults::valueChanged, this, [this](const QString &key) {
            if (key == welcomeKey)
                Q_EMIT contentChanged();
            else if (key == tutorialKey)
                Q_EMIT contentChanged();
            else if (key == totalKey)
                Q_EMIT countsChanged();
        });
    }
    m_sessionId = QUuid::createUuid();
    m_cardShownAt = m_services.clock ? m_services.clock->now() : QDateTime::currentDateTimeUtc();
}

RateStore::~RateStore()
{
    m_screenLife.cancel();
    m_undoTimer.cancel();
    m_nudgeTimer.cancel();
}

// MARK: Introduction and motion

RatingJourney *RateStore::journey() const
{
    return qobject_cast<RatingJourney *>(m_introduction.data());
}

void RateStore::setIntroduction(QObject *introduction)
{
    if (introduction == m_introduction)
        return;
    QObject::disconnect(m_journeyConnection);
    m_introduction = introduction;
    if (RatingJourney *j = journey()) {
        m_journeyConnection = j->observeProgress(this, [this] {
            Q_EMIT introductionChanged();
            Q_EMIT contentChanged();
        });
    }
    m_voteLine->setIntroductionHint(hasIntroduction());
    Q_EMIT introductionChanged();
    Q_EMIT contentChanged();
}

int RateStore::introductionRatingCount() const
{
    const RatingJourney *j = journey();
    return j ? int(j->introductionRatingCount().value_or(0)) : 0;
}

bool RateStore::isIntroductionComplete() const
{
    const RatingJourney *j = journey();
    if (!j)
        return false;
    const std::optional<qint64> count = j->introductionRatingCount();
    return count && *count >= introductionGoal;
}

void RateStore::setReduceMotion(bool on)
{
    if (on == m_reduceMotion)
        return;
    m_reduceMotion = on;
    m_buttons->setReduceMotion(on);
    Q_EMIT reduceMotionChanged();
}

// MARK: Which view the screen shows

RateStore::Content RateStore::content() const
{
    if (isIntroductionComplete())
        return Content::Completion;
    if (m_isLoading)
        return Content::Loading;
    if (m_loadError)
        return Content::LoadError;
    if (hasIntroduction() || hasSeenRateWelcome())
        return hasCard() ? Content::Deck : Content::Empty;
    return Content::Welcome;
}

RateStore::Content RateStore::contentAfterRating() const
{
    const Content now = content();
    if (now != Content::Deck)
        return now;
    if (hasIntroduction() && introductionRatingCount() + 1 >= introductionGoal)
        return Content::Completion;
    return m_currentIndex + 1 >= m_candidates.size() ? Content::Empty : Content::Deck;
}

bool RateStore::showsIntroWelcome() const
{
    return hasIntroduction() && m_showIntroWelcome && !isIntroductionComplete();
}

bool RateStore::hasSeenRateWelcome() const
{
    return m_services.defaults && m_services.defaults->boolValue(welcomeKey, false);
}

bool RateStore::hasSeenRateTutorial() const
{
    return m_services.defaults && m_services.defaults->boolValue(tutorialKey, false);
}

int RateStore::totalRatedCount() const
{
    return m_services.defaults ? int(m_services.defaults->intValue(totalKey, 0)) : 0;
}

// MARK: Appearing

void RateStore::appear()
{
    m_screenLife.cancel();
    m_screenLife = CancelToken::create();
    ++m_screen;
    resetScreenState();
    Q_EMIT focusRequested();
    loadJudgmentEnabled(screen(), m_services.judgmentEnabled);
    appearing(screen(), m_screenLife);
}

void RateStore::disappear()
{
    m_screenLife.cancel();
    m_undoTimer.cancel();
    m_nudgeTimer.cancel();
    ++m_screen;
}

void RateStore::resetScreenState()
{
    m_undoTimer.cancel();
    m_nudgeTimer.cancel();
    m_candidates.clear();
    m_currentIndex = 0;
    m_isLoading = true;
    m_isFetchingMore = false;
    m_loadError.reset();
    m_sessionId = QUuid::createUuid();
    m_sessionRatingCount = 0;
    m_cardShownAt = m_services.clock->now();
    m_requestedSwipe.reset();
    m_showIntroWelcome = true;
    m_refreshCooldown = false;
    m_showNothingNew = false;
    m_voteLine->reset();
    m_buttons->reset();
    m_nudge->reset();
    m_overlays->reset();
    Q_EMIT contentChanged();
    Q_EMIT deckChanged();
    Q_EMIT countsChanged();
    Q_EMIT requestedSwipeChanged();
    Q_EMIT refreshChanged();
}

QCoro::Task<> RateStore::appearing(Screen screen, CancelToken cancel)
{
    RateStore *self = screen.store;
    if (self->hasIntroduction()) {
        self->m_services.defaults->setBool(welcomeKey, true);
        self->m_services.defaults->setBool(tutorialKey, true);
        QCoro::Task<> loading = load(screen, self->m_services.ratings, cancel);
        co_await std::move(loading);
    } else if (self->hasSeenRateWelcome()) {
        QCoro::Task<> loading = load(screen, self->m_services.ratings, cancel);
        co_await std::move(loading);
    } else {
        self->setLoading(false);
    }
}

QCoro::Task<> RateStore::loadJudgmentEnabled(Screen screen, JudgmentProbe probe)
{
    if (!probe)
        co_return;
    QCoro::Task<std::optional<bool>> read = probe();
    const std::optional<bool> enabled = co_await std::move(read);
    if (!screen.live())
        co_return;
    screen.store->m_nudge->setEnabled(enabled.value_or(false));
}

// MARK: The swipe gate, requests and keys

bool RateStore::canSwipe() const
{
    if (hasIntroduction() && (m_showIntroWelcome || isIntroductionComplete()))
        return false;
    return !m_overlays->coversDeck() && !m_isLoading && !m_voteLine->isUndoing() && !m_requestedSwipe
           && hasSeenRateWelcome() && hasCard();
}

void RateStore::requestSwipe(SwipeDirection direction)
{
    const std::optional<SwipeDirection> d = SwipeDirections::required(direction, "RateStore.requestSwipe");
    if (!d || !canSwipe())
        return;
    m_buttons->setFlash(*d);
    clearFlash(screen(), m_services.clock, *d);
    if (m_reduceMotion)
        handleSwipe(*d);
    else
        setRequestedSwipe(*d);
}

QCoro::Task<> RateStore::clearFlash(Screen screen, Clock *clock, SwipeDirection direction)
{
    QCoro::Task<bool> wait = clock->sleep(flashDuration, {}, ClockKind::BootTime);
    co_await std::move(wait);
    if (screen.live() && screen.store->m_buttons->flash() == direction)
        screen.store->m_buttons->setFlash(std::nullopt);
}

void RateStore::handleArrowKey(SwipeDirection direction)
{
    const std::optional<SwipeDirection> d = SwipeDirections::required(direction, "RateStore.handleArrowKey");
    if (!d)
        return;
    if (m_overlays->showTutorial())
        dismissTutorial();
    if (hasIntroduction() && m_showIntroWelcome) {
        startIntroduction();
        return;
    }
    requestSwipe(*d);
}

bool RateStore::handleKey(int key, const QString &text)
{
    switch (key) {
    case Qt::Key_Left:
        handleArrowKey(SwipeDirection::Left);
        return true;
    case Qt::Key_Right:
        handleArrowKey(SwipeDirection::Right);
        return true;
    case Qt::Key_Up:
        handleArrowKey(SwipeDirection::Up);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_overlays->showTutorial()) {
            dismissTutorial();
            return true;
        }
        if (showsIntroWelcome()) {
            startIntroduction();
            return true;
        }
        return false;
    default:
        break;
    }
    if (text == QLatin1String("z")) {
        undoLastVote();
        return true;
    }
    return false;
}

void RateStore::reactionTapped(SwipeDirection direction)
{
    const std::optional<SwipeDirection> d = SwipeDirections::required(direction, "RateStore.reactionTapped");
    if (!d)
        return;
    if (m_overlays->showTutorial())
        dismissTutorial();
    requestSwipe(*d);
}

void RateStore::swipeFromCard(SwipeDirection direction)
{
    const std::optional<SwipeDirection> d = SwipeDirections::required(direction, "RateStore.swipeFromCard");
    if (!d)
        return;
    if (m_overlays->showTutorial())
        dismissTutorial();
    handleSwipe(*d);
}

void RateStore::swipeDropped(SwipeDirection direction)
{
    const std::optional<SwipeDirection> d = SwipeDirections::required(direction, "RateStore.swipeDropped");
    if (d && m_requestedSwipe == d)
        setRequestedSwipe(std::nullopt);
}

void RateStore::tapCard()
{
    if (m_overlays->showTutorial()) {
        dismissTutorial();
        return;
    }
    if (!hasCard())
        return;
    const std::optional<QUrl> url = m_candidates.at(m_currentIndex).screenshotURL();
    if (url)
        m_overlays->setZoomedImage(url);
}

void RateStore::closeZoom()
{
    m_overlays->setZoomedImage(std::nullopt);
}

void RateStore::finishSession()
{
    if (m_currentIndex == m_candidates.size())
        return;
    m_currentIndex = int(m_candidates.size());
    Q_EMIT deckChanged();
    Q_EMIT contentChanged();
}

// MARK: First-run surfaces

void RateStore::startSwiping()
{
    m_services.defaults->setBool(welcomeKey, true);
    load(screen(), m_services.ratings, m_screenLife);
    if (!hasSeenRateTutorial())
        showTutorialLater(screen(), m_services.clock, m_screenLife);
}

QCoro::Task<> RateStore::showTutorialLater(Screen screen, Clock *clock, CancelToken cancel)
{
    QCoro::Task<bool> wait = clock->sleep(tutorialDelay, cancel, ClockKind::BootTime);
    const bool waited = co_await std::move(wait);
    if (waited && screen.live())
        screen.store->m_overlays->setShowTutorial(true);
}

void RateStore::dismissTutorial()
{
    m_services.defaults->setBool(tutorialKey, true);
    m_overlays->setShowTutorial(false);
}

void RateStore::startIntroduction()
{
    if (m_showIntroWelcome) {
        m_showIntroWelcome = false;
        Q_EMIT contentChanged();
    }
    Q_EMIT focusRequested();
}

// MARK: Setters

void RateStore::setLoading(bool on)
{
    if (on == m_isLoading)
        return;
    m_isLoading = on;
    Q_EMIT contentChanged();
}

void RateStore::setLoadError(std::optional<QString> error)
{
    if (error == m_loadError)
        return;
    m_loadError = std::move(error);
    Q_EMIT contentChanged();
}

void RateStore::setRequestedSwipe(std::optional<SwipeDirection> direction)
{
    if (direction == m_requestedSwipe)
        return;
    m_requestedSwipe = direction;
    Q_EMIT requestedSwipeChanged();
}

void RateStore::setRefreshState(bool nothingNew, bool cooldown)
{
    if (nothingNew == m_showNothingNew && cooldown == m_refreshCooldown)
        return;
    m_showNothingNew = nothingNew;
    m_refreshCooldown = cooldown;
    Q_EMIT refreshChanged();
}

void RateStore::setSessionRatingCount(int count)
{
    if (count == m_sessionRatingCount)
        return;
    m_sessionRatingCount = count;
    Q_EMIT countsChanged();
}

void RateStore::setTotalRatedCount(qint64 count)
{
    m_services.defaults->setInt(totalKey, count);
    Q_EMIT countsChanged();
}

void RateStore::log(const QString &line) const
{
    if (m_services.log)
        m_services.log(line);
}
