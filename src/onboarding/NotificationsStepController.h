#pragma once

#include "AnalyticsEvent.h"
#include "NotificationCenter.h"
#include "OnboardingServices.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlintegration.h>

#include <chrono>
#include <functional>

class Clock;


// The onboarding's reminders step: asks the desktop for permission to show reminders, hands
// the opt-in to the push service and records the outcome. "Turn on notifications" reads the
// permission, records "push_permission_prompted", turns reminders on, reads the permission
// again, records "push_permission_result" and continues; "Not now" records the refusal and
// continues. When notifications are denied the step offers the notification settings instead
// and stays until "Continue". Where the desktop runs no notification service (found on
// appearing, or by the request) the step says so plainly and offers "Continue" alone; every
// answer is remembered, so that such a desktop sees the step once. Events carry "source"
// "onboarding". In preview nothing is read,
// asked or recorded, and "Turn on notifications" continues after 0.4 s.
class NotificationsStepController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isPreview READ isPreview WRITE setIsPreview NOTIFY isPreviewChanged)
    Q_PROPERTY(OnboardingServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(bool isDenied READ isDenied NOTIFY isDeniedChanged)
    // The desktop runs no notification service.
    Q_PROPERTY(bool isUnavailable READ isUnavailable NOTIFY isUnavailableChanged)
    Q_PROPERTY(QString unavailableText READ unavailableText CONSTANT)
    Q_PROPERTY(bool isAsking READ isAsking NOTIFY isAskingChanged)
    Q_PROPERTY(QVariantList examples READ exampleList CONSTANT)

public:
    using Permission = OnboardingServices::ReminderPermission;

    // One example reminder of the step.
    struct Example
    {
        int id = 0;
        QString title;
        QString body;
        friend bool operator==(const Example &, const Example &) = default;
    };

    static constexpr std::chrono::milliseconds previewPause{400};
    static constexpr auto source = "onboarding";
    static constexpr auto unavailableMessage =
        "Reminders need the desktop’s notification service, and none is running. Start your desktop’s "
        "notification service, or install one such as dunst or mako, then turn reminders on in Settings.";

    explicit NotificationsStepController(QObject *parent = nullptr);
    ~NotificationsStepController() override;

    static const QList<Example> &examples();
    QVariantList exampleList() const;
    // How a permission is written in analytics: "not_determined", "denied", "authorized",
    // "provisional", else "unknown".
    static QString statusText(Permission permission);

    bool isPreview() const { return m_isPreview; }
    void setIsPreview(bool preview);
    OnboardingServices *services() const { return m_services; }
    void setServices(OnboardingServices *services);
    bool isDenied() const { return m_isDenied; }
    bool isUnavailable() const { return m_isUnavailable; }
    static QString unavailableText() { return QString::fromUtf8(unavailableMessage); }
    bool isAsking() const { return m_isAsking; }
    void setClock(Clock *clock);
    void setNotificationCenter(NotificationCenter *center) { m_center = center; }
    // Opens the desktop's notification settings; false when none could be opened. (The
    // desktop's settings program unless set.)
    std::function<bool()> openDesktopSettings;

    // The step came on screen: reads whether notifications are denied (not in preview).
    Q_INVOKABLE void appear();
    // "Turn on notifications".
    Q_INVOKABLE void requestPermission();
    // "Not now".
    Q_INVOKABLE void declineNotifications();
    // "Continue" where no notification service runs.
    Q_INVOKABLE void continueWithout();
    // "Open system settings": the desktop's notification settings, else Vorla's own settings.
    Q_INVOKABLE void openSettings();

Q_SIGNALS:
    void isPreviewChanged();
    void servicesChanged();
    void isDeniedChanged();
    void isUnavailableChanged();
    void isAskingChanged();
    // The flow moves on.
    void continued();

private:
    void setIsDenied(bool denied);
    void setIsUnavailable(bool unavailable);
    void rememberAnswer() const;
    void setIsAsking(bool asking);
    void track(AnalyticsEvent event, QVariantMap properties) const;
    static QCoro::Task<> checkDenied(QPointer<NotificationsStepController> self, QPointer<OnboardingServices> services);
    static QCoro::Task<> askLive(QPointer<NotificationsStepController> self, QPointer<OnboardingServices> services);
    static QCoro::Task<> askPreview(QPointer<NotificationsStepController> self, Clock *clock);
    // Continues, then ends the request (the step may be gone by then).
    static void finishAsking(const QPointer<NotificationsStepController> &self);

    bool m_isPreview = false;
    QPointer<OnboardingServices> m_services;
    bool m_isDenied = false;
    bool m_isUnavailable = false;
    bool m_isAsking = false;
    Clock *m_clock;
    QPointer<NotificationCenter> m_center;
};
