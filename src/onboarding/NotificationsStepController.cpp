#include "NotificationsStepController.h"

#include "Analytics.h"
#include "Clock.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "SystemSettingsOpener.h"

NotificationsStepController::NotificationsStepController(QObject *parent)
    : QObject(parent)
    , m_clock(Clock::system())
    , m_center(NotificationCenter::defaultCenter())
{
    openDesktopSettings = [] { return openNotificationSettings() == SettingsPaneOutcome::Opened; };
}

NotificationsStepController::~NotificationsStepController() = default;

const QList<NotificationsStepController::Example> &NotificationsStepController::examples()
{
    static const QList<Example> list{
        {0, QStringLiteral("Start with a design you love"),
         QStringLiteral("Save a few designs from Discover. Vorla uses what you choose to help your AI tools "
                        "understand your preferences.")},
        {1, QStringLiteral("Bring your references into your next design"),
         QStringLiteral("Working on a screen? Open your AI tool with a prompt that uses your Vorla profile and "
                        "saved designs.")},
        {2, QStringLiteral("Your Vorla is connected. Try it on a screen."),
         QStringLiteral("Ask your AI tool to use your Vorla profile and saved designs to suggest three changes "
                        "to a screen you’re working on.")},
    };
    return list;
}

QVariantList NotificationsStepController::exampleList() const
{
    QVariantList list;
    for (const Example &example : examples())
        list.append(QVariantMap{{QStringLiteral("id"), example.id},
                                {QStringLiteral("title"), example.title},
                                {QStringLiteral("body"), example.body}});
    return list;
}

QString NotificationsStepController::statusText(Permission permission)
{
    switch (permission) {
    case Permission::notDetermined: return QStringLiteral("not_determined");
    case Permission::denied: return QStringLiteral("denied");
    case Permission::authorized: return QStringLiteral("authorized");
    case Permission::provisional: return QStringLiteral("provisional");
    case Permission::unavailable: return QStringLiteral("unavailable");
    default: return QStringLiteral("unknown");
    }
}

void NotificationsStepController::setIsPreview(bool preview)
{
    if (m_isPreview == preview)
        return;
    m_isPreview = preview;
    Q_EMIT isPreviewChanged();
}

void NotificationsStepController::setServices(OnboardingServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    Q_EMIT servicesChanged();
}

void NotificationsStepController::setClock(Clock *clock)
{
    m_clock = clock ? clock : Clock::system();
}

void NotificationsStepController::setIsDenied(bool denied)
{
    if (m_isDenied == denied)
        return;
    m_isDenied = denied;
    Q_EMIT isDeniedChanged();
}

void NotificationsStepController::setIsUnavailable(bool unavailable)
{
    if (m_isUnavailable == unavailable)
        return;
    m_isUnavailable = unavailable;
    Q_EMIT isUnavailableChanged();
}

void NotificationsStepController::rememberAnswer() const
{
    if (!m_isPreview && m_services && m_services->rememberRemindersAnswered)
        m_services->rememberRemindersAnswered();
}

void NotificationsStepController::setIsAsking(bool asking)
{
    if (m_isAsking == asking)
        return;
    m_isAsking = asking;
    Q_EMIT isAskingChanged();
}

void NotificationsStepController::track(AnalyticsEvent event, QVariantMap properties) const
{
    if (m_isPreview)
        return;
    properties.insert(QStringLiteral("source"), QLatin1String(source));
    Analytics::track(event, properties);
}

void NotificationsStepController::appear()
{
    if (m_isPreview || !m_services)
        return;
    checkDenied(this, m_services);
}

QCoro::Task<> NotificationsStepController::checkDenied(QPointer<NotificationsStepController> self,
                                                       QPointer<OnboardingServices> services)
{
    QCoro::Task<OnboardingServices::Reminders> reading = services->refreshReminders();
    const OnboardingServices::Reminders reminders = co_await std::move(reading);
    if (!self)
        co_return;
    self->setIsDenied(reminders.permission == Permission::denied);
    self->setIsUnavailable(reminders.permission == Permission::unavailable);
}

void NotificationsStepController::requestPermission()
{
    if (m_isAsking)
        return;
    setIsAsking(true);
    if (m_isPreview)
        askPreview(this, m_clock);
    else if (m_services)
        askLive(this, m_services);
    else
        finishAsking(this);
}

QCoro::Task<> NotificationsStepController::askPreview(QPointer<NotificationsStepController> self, Clock *clock)
{
    QCoro::Task<bool> pause = clock->sleep(previewPause, {}, ClockKind::Monotonic);
    co_await std::move(pause); // a cancelled pause continues all the same
    finishAsking(self);
}

QCoro::Task<> NotificationsStepController::askLive(QPointer<NotificationsStepController> self,
                                                   QPointer<OnboardingServices> services)
{
    QCoro::Task<OnboardingServices::Reminders> readingBefore = services->refreshReminders();
    const OnboardingServices::Reminders before = co_await std::move(readingBefore);
    if (!self || !services)
        co_return;
    const bool promptShown = before.permission == Permission::notDetermined;
    self->track(AnalyticsEvent::pushPermissionPrompted, {{QStringLiteral("prior_status"), statusText(before.permission)},
                                                         {QStringLiteral("system_prompt_shown"), promptShown}});
    QCoro::Task<> enabling = services->enableReminders();
    co_await std::move(enabling);
    if (!self || !services)
        co_return;
    QCoro::Task<OnboardingServices::Reminders> readingAfter = services->refreshReminders();
    const OnboardingServices::Reminders after = co_await std::move(readingAfter);
    if (!self)
        co_return;
    self->track(AnalyticsEvent::pushPermissionResult,
                {{QStringLiteral("granted"), after.permission == Permission::authorized},
                 {QStringLiteral("system_prompt_shown"), promptShown}});
    self->rememberAnswer();
    if (after.permission == Permission::unavailable) {
        // Nothing could be turned on: the step says why and waits for "Continue".
        self->setIsUnavailable(true);
        self->setIsAsking(false);
        co_return;
    }
    finishAsking(self);
}

void NotificationsStepController::finishAsking(const QPointer<NotificationsStepController> &self)
{
    if (!self)
        return;
    Q_EMIT self->continued();
    if (self)
        self->setIsAsking(false);
}

void NotificationsStepController::declineNotifications()
{
    if (m_isAsking)
        return;
    track(AnalyticsEvent::pushPermissionResult, {{QStringLiteral("granted"), false},
                                                 {QStringLiteral("system_prompt_shown"), false},
                                                 {QStringLiteral("choice"), QStringLiteral("not_now")}});
    rememberAnswer();
    Q_EMIT continued();
}

void NotificationsStepController::continueWithout()
{
    if (m_isAsking)
        return;
    rememberAnswer();
    Q_EMIT continued();
}

void NotificationsStepController::openSettings()
{
    track(AnalyticsEvent::pushPermissionPrompted, {{QStringLiteral("prior_status"), QStringLiteral("denied")},
                                                   {QStringLiteral("system_prompt_shown"), false},
                                                   {QStringLiteral("opened_settings"), true}});
    const bool opened = openDesktopSettings && openDesktopSettings();
    if (!opened && m_center)
        m_center->post(LibraryNotifications::openSettings);
}
