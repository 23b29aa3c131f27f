#pragma once

#include "AnalyticsEvent.h"
#include "CancelToken.h"
#include "CollectTileList.h"
#include "OnboardingService.h"
#include "OnboardingServices.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <qqmlintegration.h>

#include <chrono>
#include <deque>
#include <optional>

class Clock;

// The onboarding's collect step: a grid of starter designs that the user clicks to save into
// the first collection ("My first collection", made on the first save) or to take out again.
// A click shows its result at once; saves and removals then run one after another in click
// order, and a failure puts the tile back and shows the service's sentence in the banner (a
// removal whose item was already deleted stays removed). Older designs come in pages of 72 from
// a bound fixed at the first page. Each save or removal shows a notice for 3.5 s. Continue needs
// 3 saved designs, offers the reminder sheet below 10 and goes on at 10. Events carry "source"
// "macos_collect_onboarding" and "onboarding_version" 1. In preview only the starter designs
// are read: nothing is written and no event is sent.
//
// A save already sent when the step goes away still completes; the clicks queued behind it
// are dropped with the step.
class CollectStepController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isPreview READ isPreview WRITE setIsPreview NOTIFY isPreviewChanged)
    Q_PROPERTY(OnboardingServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QVariant collection READ collection WRITE setCollection NOTIFY collectionChanged)
    Q_PROPERTY(int savedCount READ savedCount NOTIFY savedCountChanged)
    Q_PROPERTY(CollectTileList *tiles READ tiles CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadStateChanged)
    Q_PROPERTY(QString bannerMessage READ bannerMessage NOTIFY bannerMessageChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(FooterState footerState READ footerState NOTIFY footerStateChanged)
    Q_PROPERTY(QString moreError READ moreError NOTIFY footerStateChanged)
    Q_PROPERTY(bool showReminder READ showReminder WRITE setShowReminder NOTIFY showReminderChanged)
    Q_PROPERTY(int nudge READ nudge NOTIFY nudgeChanged)
    Q_PROPERTY(QString progressTitle READ progressTitle NOTIFY savedCountChanged)
    Q_PROPERTY(QString progressHint READ progressHint NOTIFY savedCountChanged)
    Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY savedCountChanged)
    Q_PROPERTY(QVariantList reminderImages READ reminderImages NOTIFY reminderImagesChanged)
    Q_PROPERTY(QString reminderProgress READ reminderProgress NOTIFY savedCountChanged)
    Q_PROPERTY(QString reminderSkipTitle READ reminderSkipTitle NOTIFY savedCountChanged)

public:
    // What the grid's footer shows: an older page failed (with Retry), is on its way, can be
    // asked for, or there is none.
    enum class FooterState { Failed, Loading, More, End };
    Q_ENUM(FooterState)

    static constexpr int target = 10;
    static constexpr int minimumToContinue = 3;
    static constexpr std::chrono::milliseconds noticeDuration{3500};
    static constexpr auto source = "macos_collect_onboarding";
    static constexpr int onboardingVersion = 1;

    explicit CollectStepController(QObject *parent = nullptr);
    ~CollectStepController() override;

    bool isPreview() const { return m_isPreview; }
    void setIsPreview(bool preview);
    OnboardingServices *services() const { return m_services; }
    void setServices(OnboardingServices *services);
    // The service to use instead of the one the onboarding services hold (tests).
    void setService(OnboardingService *service) { m_service = service; }
    void setClock(Clock *clock);

    // A map with "id" (lower-case text) and "name", or null.
    QVariant collection() const;
    void setCollection(const QVariant &collection);
    std::optional<StarterCollection> starterCollection() const { return m_collection; }
    int savedCount() const { return int(m_savedIDs.size()); }
    const QList<QUuid> &savedIDs() const { return m_savedIDs; }
    CollectTileList *tiles() const { return m_tiles; }
    bool isLoading() const { return m_isLoading; }
    std::optional<QString> loadError() const { return m_loadError; }
    std::optional<QString> actionError() const { return m_actionError; }
    QString bannerMessage() const;
    QString notice() const { return m_notice.value_or(QString()); }
    bool hasNotice() const { return m_notice.has_value(); }
    FooterState footerState() const;
    QString moreError() const { return m_moreError.value_or(QString()); }
    int moreOffset() const { return m_moreOffset; }
    bool hasMore() const { return m_hasMore; }
    std::optional<QDateTime> browseBefore() const { return m_browseBefore; }
    bool showReminder() const { return m_showReminder; }
    void setShowReminder(bool show);
    int nudge() const { return m_nudge; }
    QString progressTitle() const;
    QString progressHint() const;
    // "4 of 10 designs saved" (at most 10 saved).
    QString progressLabel() const;
    // The pictures of the saved designs in grid order, at most ten.
    QVariantList reminderImages() const;
    // "Just 6 more to reach 10" (never below 0).
    QString reminderProgress() const;
    // "Skip for now · keep 1 design" / "… keep 4 designs".
    QString reminderSkipTitle() const;

    // The step came on screen: loads and records the two view events.
    Q_INVOKABLE void appear();
    // The step went away: the notice timer stops.
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void load();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void toggle(int index);
    Q_INVOKABLE void continueTapped();
    Q_INVOKABLE void keepChoosing();
    Q_INVOKABLE void skipFromReminder();
    Q_INVOKABLE void skip();

Q_SIGNALS:
    void isPreviewChanged();
    void servicesChanged();
    void collectionChanged();
    void savedCountChanged();
    void reminderImagesChanged();
    void loadStateChanged();
    void bannerMessageChanged();
    void noticeChanged();
    void footerStateChanged();
    void showReminderChanged();
    void nudgeChanged();
    void continued();
    void skipped(bool flag);

private:
    struct PendingToggle
    {
        StarterDesign design;
        bool saving = true;
    };

    OnboardingService *service() const;
    void setSaved(const QUuid &id, bool saved);
    void showNotice(const QString &text);
    void setActionError(std::optional<QString> error);
    void setStarterCollection(std::optional<StarterCollection> collection);
    void track(AnalyticsEvent event, QVariantMap properties = {}) const;
    void trackDesign(AnalyticsEvent event, const StarterDesign &design) const;
    void advance();
    void finishToggle(const PendingToggle &toggle, const std::optional<OnboardingService::SaveError> &error);
    static QCoro::Task<> runLoad(QPointer<CollectStepController> self, OnboardingService *service, bool preview,
                                 quint64 generation);
    static QCoro::Task<> runLoadMore(QPointer<CollectStepController> self, OnboardingService *service, int offset,
                                     QDateTime bound);
    static QCoro::Task<> drainToggles(QPointer<CollectStepController> self, OnboardingService *service);
    static QCoro::Task<> hideNotice(QPointer<CollectStepController> self, Clock *clock, CancelToken token);

    bool m_isPreview = false;
    QPointer<OnboardingServices> m_services;
    OnboardingService *m_service = nullptr;
    Clock *m_clock;
    CollectTileList *m_tiles;
    std::optional<StarterCollection> m_collection;
    QList<QUuid> m_savedIDs;
    bool m_isLoading = true;
    quint64 m_loadGeneration = 0;
    std::optional<QString> m_loadError;
    std::optional<QString> m_actionError;
    std::optional<QString> m_notice;
    CancelToken m_noticeToken;
    std::deque<PendingToggle> m_toggles;
    bool m_isDraining = false;
    bool m_hasMore = true;
    bool m_isLoadingMore = false;
    std::optional<QString> m_moreError;
    int m_moreOffset = 0;
    std::optional<QDateTime> m_browseBefore;
    bool m_showReminder = false;
    int m_nudge = 0;
};
