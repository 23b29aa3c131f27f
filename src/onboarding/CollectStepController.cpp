#include "CollectStepController.h"

#include "Analytics.h"
#include "Clock.h"
#include "CollectProgress.h"
#include "UuidText.h"

#include <QSet>

namespace {

const QString loadFailure = QStringLiteral("We couldn’t load designs. Check your connection and try again.");
const QString moreFailure = QStringLiteral("Couldn’t load more designs.");
const QString previewSaved = QStringLiteral("Saved in this preview. No notification sent.");
const QString removedNotice = QStringLiteral("Removed from this collection.");

QSet<QUuid> idSet(const QList<QUuid> &ids)
{
    return QSet<QUuid>(ids.begin(), ids.end());
}

} // namespace

CollectStepController::CollectStepController(QObject *parent)
    : QObject(parent)
    , m_clock(Clock::system())
    , m_tiles(new CollectTileList(this))
{
}

CollectStepController::~CollectStepController()
{
    m_noticeToken.cancel();
}

void CollectStepController::setIsPreview(bool preview)
{
    if (m_isPreview == preview)
        return;
    m_isPreview = preview;
    Q_EMIT isPreviewChanged();
}

void CollectStepController::setServices(OnboardingServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    Q_EMIT servicesChanged();
}

void CollectStepController::setClock(Clock *clock)
{
    m_clock = clock ? clock : Clock::system();
}

OnboardingService *CollectStepController::service() const
{
    if (m_service)
        return m_service;
    return m_services ? m_services->starterDesigns : nullptr;
}

QVariant CollectStepController::collection() const
{
    if (!m_collection)
        return {};
    return QVariantMap{{QStringLiteral("id"), UuidText::lower(m_collection->id)},
                       {QStringLiteral("name"), m_collection->name}};
}

void CollectStepController::setCollection(const QVariant &collection)
{
    const QVariantMap map = collection.toMap();
    const std::optional<QUuid> id = UuidText::parse(map.value(QStringLiteral("id")).toString());
    if (!id) {
        setStarterCollection(std::nullopt);
        return;
    }
    setStarterCollection(StarterCollection{*id, map.value(QStringLiteral("name")).toString()});
}

void CollectStepController::setStarterCollection(std::optional<StarterCollection> collection)
{
    if (m_collection == collection)
        return;
    m_collection = std::move(collection);
    Q_EMIT collectionChanged();
}

QString CollectStepController::bannerMessage() const
{
    return m_loadError.value_or(m_actionError.value_or(QString()));
}

CollectStepController::FooterState CollectStepController::footerState() const
{
    if (m_moreError)
        return FooterState::Failed;
    if (m_isLoadingMore)
        return FooterState::Loading;
    if (m_hasMore)
        return FooterState::More;
    return FooterState::End;
}

void CollectStepController::setShowReminder(bool show)
{
    if (m_showReminder == show)
        return;
    m_showReminder = show;
    Q_EMIT showReminderChanged();
    if (show)
        track(AnalyticsEvent::collectReminderViewed, {{QStringLiteral("kind"), QStringLiteral("save")}});
}

QString CollectStepController::progressTitle() const
{
    return CollectProgress::collectProgressTitle(savedCount());
}

QString CollectStepController::progressHint() const
{
    return CollectProgress::collectProgressHint(savedCount());
}

QString CollectStepController::progressLabel() const
{
    return QStringLiteral("%1 of %2 designs saved").arg(std::min(savedCount(), target)).arg(target);
}

QVariantList CollectStepController::reminderImages() const
{
    const QSet<QUuid> saved = idSet(m_savedIDs);
    QVariantList images;
    for (const StarterDesign &design : m_tiles->designs()) {
        if (images.size() == target)
            break;
        if (saved.contains(design.item.id))
            images.append(design.item.imageURL().value_or(QUrl()));
    }
    return images;
}

QString CollectStepController::reminderProgress() const
{
    return QStringLiteral("Just %1 more to reach %2").arg(std::max(target - savedCount(), 0)).arg(target);
}

QString CollectStepController::reminderSkipTitle() const
{
    const int n = savedCount();
    return QStringLiteral("Skip for now · keep %1 %2").arg(n).arg(n == 1 ? QStringLiteral("design")
                                                                           : QStringLiteral("designs"));
}

void CollectStepController::track(AnalyticsEvent event, QVariantMap properties) const
{
    if (m_isPreview)
        return;
    properties.insert(QStringLiteral("source"), QLatin1String(source));
    properties.insert(QStringLiteral("onboarding_version"), onboardingVersion);
    Analytics::track(event, properties);
}

void CollectStepController::trackDesign(AnalyticsEvent event, const StarterDesign &design) const
{
    track(event, {{QStringLiteral("sample_id"), UuidText::lower(design.item.id)},
                  {QStringLiteral("media_type"),
                   design.item.isMotion() ? QStringLiteral("motion") : QStringLiteral("image")}});
}

void CollectStepController::appear()
{
    load();
    track(AnalyticsEvent::collectOnboardingViewed);
    track(AnalyticsEvent::collectStepViewed, {{QStringLiteral("step"), QStringLiteral("save")}});
}

void CollectStepController::disappear()
{
    m_noticeToken.cancel();
}

void CollectStepController::load()
{
    if (m_loadError) {
        m_loadError.reset();
        Q_EMIT bannerMessageChanged();
    }
    runLoad(this, service(), m_isPreview, ++m_loadGeneration);
}

void CollectStepController::retry()
{
    setActionError(std::nullopt);
    load();
}

QCoro::Task<> CollectStepController::runLoad(QPointer<CollectStepController> self, OnboardingService *service,
                                             bool preview, quint64 generation)
{
    using State = OnboardingService::CollectionState;
    std::optional<OnboardingService::Result<QList<StarterDesign>>> starter;
    std::optional<OnboardingService::Result<State>> state;
    if (service) {
        QCoro::Task<OnboardingService::Result<QList<StarterDesign>>> fetchingDesigns = service->fetchStarterDesigns();
        if (!preview) {
            QCoro::Task<OnboardingService::Result<State>> fetchingState = service->fetchCollectionState();
            starter = co_await std::move(fetchingDesigns);
            state = co_await std::move(fetchingState);
        } else {
            starter = co_await std::move(fetchingDesigns);
        }
    }
    if (!self || self->m_loadGeneration != generation)
        co_return;
    const bool failed = !starter || !*starter || (state && !*state);
    if (failed) {
        self->m_loadError = loadFailure;
        self->m_isLoading = false;
        Q_EMIT self->bannerMessageChanged();
        Q_EMIT self->loadStateChanged();
        co_return;
    }
    QList<StarterDesign> designs;
    QSet<QUuid> shown;
    const QList<StarterDesign> collected = state ? (*state)->collected : QList<StarterDesign>();
    for (const StarterDesign &design : collected + **starter) {
        if (shown.contains(design.item.id))
            continue;
        shown.insert(design.item.id);
        designs.append(design);
    }
    self->m_tiles->setDesigns(designs);
    if (state) {
        if ((*state)->collection)
            self->setStarterCollection((*state)->collection);
        const int before = self->savedCount();
        self->m_savedIDs = (*state)->savedIDs;
        self->m_tiles->setSaved(idSet(self->m_savedIDs));
        if (before != self->savedCount())
            Q_EMIT self->savedCountChanged();
    }
    self->m_isLoading = false;
    Q_EMIT self->loadStateChanged();
    Q_EMIT self->reminderImagesChanged();
}

void CollectStepController::loadMore()
{
    if (m_isLoadingMore || !m_hasMore || m_isLoading)
        return;
    m_isLoadingMore = true;
    m_moreError.reset();
    Q_EMIT footerStateChanged();
    if (!m_browseBefore)
        m_browseBefore = m_clock->now();
    runLoadMore(this, service(), m_moreOffset, *m_browseBefore);
}

QCoro::Task<> CollectStepController::runLoadMore(QPointer<CollectStepController> self, OnboardingService *service,
                                                 int offset, QDateTime bound)
{
    std::optional<OnboardingService::Result<OnboardingService::OlderPage>> page;
    if (service) {
        QCoro::Task<OnboardingService::Result<OnboardingService::OlderPage>> fetching
            = service->fetchOlderStarterDesigns(offset, bound);
        page = co_await std::move(fetching);
    }
    if (!self)
        co_return;
    self->m_isLoadingMore = false;
    if (!page || !*page) {
        self->m_moreError = moreFailure;
        Q_EMIT self->footerStateChanged();
        co_return;
    }
    QSet<QUuid> shown;
    for (const StarterDesign &design : self->m_tiles->designs())
        shown.insert(design.item.id);
    QList<StarterDesign> fresh;
    for (const StarterDesign &design : (*page)->designs) {
        if (shown.contains(design.item.id))
            continue;
        shown.insert(design.item.id);
        fresh.append(design);
    }
    self->m_tiles->append(fresh);
    self->m_moreOffset += OnboardingService::olderPageRows;
    self->m_hasMore = (*page)->hasMore;
    Q_EMIT self->footerStateChanged();
}

void CollectStepController::setSaved(const QUuid &id, bool saved)
{
    const int before = savedCount();
    if (saved && !m_savedIDs.contains(id))
        m_savedIDs.append(id);
    else if (!saved)
        m_savedIDs.removeAll(id);
    m_tiles->setSaved(idSet(m_savedIDs));
    if (before != savedCount()) {
        Q_EMIT savedCountChanged();
        Q_EMIT reminderImagesChanged();
    }
}

void CollectStepController::setActionError(std::optional<QString> error)
{
    if (m_actionError == error)
        return;
    m_actionError = std::move(error);
    Q_EMIT bannerMessageChanged();
}

void CollectStepController::showNotice(const QString &text)
{
    m_noticeToken.cancel();
    m_noticeToken = CancelToken::create();
    m_notice = text;
    Q_EMIT noticeChanged();
    hideNotice(this, m_clock, m_noticeToken);
}

QCoro::Task<> CollectStepController::hideNotice(QPointer<CollectStepController> self, Clock *clock, CancelToken token)
{
    QCoro::Task<bool> pause = clock->sleep(noticeDuration, token, ClockKind::BootTime);
    co_await std::move(pause);
    if (token.isCancelled() || !self)
        co_return;
    self->m_notice.reset();
    Q_EMIT self->noticeChanged();
}

void CollectStepController::toggle(int index)
{
    if (index < 0 || index >= m_tiles->count())
        return;
    const StarterDesign design = m_tiles->designs().at(index);
    const bool saving = !m_savedIDs.contains(design.item.id);
    setSaved(design.item.id, saving);
    setActionError(std::nullopt);
    if (m_isPreview) {
        if (!m_collection)
            setStarterCollection(StarterCollection{QUuid::createUuid(),
                                                   QLatin1String(OnboardingService::firstCollectionName)});
        showNotice(saving ? previewSaved : removedNotice);
        return;
    }
    m_toggles.push_back({design, saving});
    if (!m_isDraining) {
        m_isDraining = true;
        drainToggles(this, service());
    }
}

QCoro::Task<> CollectStepController::drainToggles(QPointer<CollectStepController> self, OnboardingService *service)
{
    while (self && !self->m_toggles.empty()) {
        const PendingToggle next = self->m_toggles.front();
        self->m_toggles.pop_front();
        const std::optional<StarterCollection> collection = self->m_collection; // a save before may have set it
        std::optional<OnboardingService::SaveError> error;
        if (!service) {
            error = OnboardingService::SaveError{OnboardingService::SaveError::Kind::signedOut};
        } else if (next.saving) {
            QCoro::Task<std::expected<StarterCollection, OnboardingService::SaveError>> saving
                = service->collect(next.design, collection);
            const std::expected<StarterCollection, OnboardingService::SaveError> saved = co_await std::move(saving);
            if (saved && self)
                self->setStarterCollection(*saved);
            if (!saved)
                error = saved.error();
        } else if (collection) {
            QCoro::Task<std::expected<void, OnboardingService::SaveError>> removing
                = service->uncollect(next.design, *collection);
            const std::expected<void, OnboardingService::SaveError> removed = co_await std::move(removing);
            if (!removed)
                error = removed.error();
        }
        if (self)
            self->finishToggle(next, error);
    }
    if (self)
        self->m_isDraining = false;
}

void CollectStepController::finishToggle(const PendingToggle &toggle,
                                         const std::optional<OnboardingService::SaveError> &error)
{
    if (error) {
        // A removal whose item is already gone stays removed: putting the tile back would
        // show a design as saved that the collection no longer holds.
        if (toggle.saving || !error->itemRemoved)
            setSaved(toggle.design.item.id, !toggle.saving);
        setActionError(error->description());
        return;
    }
    if (toggle.saving) {
        const QString name = m_collection ? m_collection->name
                                          : QLatin1String(OnboardingService::firstCollectionName);
        showNotice(QStringLiteral("Saved to ") + name + QLatin1Char('.'));
        trackDesign(AnalyticsEvent::collectDesignSaved, toggle.design);
    } else {
        showNotice(removedNotice);
        trackDesign(AnalyticsEvent::collectDesignUnsaved, toggle.design);
    }
}

void CollectStepController::continueTapped()
{
    const int n = savedCount();
    if (n < minimumToContinue) {
        track(AnalyticsEvent::collectContinueBlocked, {{QStringLiteral("saved_count"), n}});
        showNotice(CollectProgress::collectBlockedMessage(n).value_or(QString()));
        ++m_nudge;
        Q_EMIT nudgeChanged();
    } else if (n < target) {
        setShowReminder(true);
    } else {
        advance();
    }
}

void CollectStepController::advance()
{
    track(AnalyticsEvent::collectStepTransitioned, {{QStringLiteral("from_step"), QStringLiteral("save")},
                                                    {QStringLiteral("to_step"), QStringLiteral("connect")},
                                                    {QStringLiteral("saved_count"), savedCount()}});
    Q_EMIT continued();
}

void CollectStepController::keepChoosing()
{
    setShowReminder(false);
}

void CollectStepController::skipFromReminder()
{
    setShowReminder(false);
    Q_EMIT continued();
}

void CollectStepController::skip()
{
    track(AnalyticsEvent::collectOnboardingSkipped, {{QStringLiteral("step"), QStringLiteral("save")},
                                                     {QStringLiteral("saved_count"), savedCount()},
                                                     {QStringLiteral("uploaded_count"), 0},
                                                     {QStringLiteral("annotated_design_count"), 0}});
    Q_EMIT skipped(true);
}
