#pragma once

#include "AuthManager.h"
#include "IPhoneAppStatus.h"
#include "TaskHandle.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlintegration.h>

class UserDefaults;

// What the companion-app banner shows and does. The row shows only to a signed-in user who has
// not used the iPhone app and has not dismissed the banner on this computer: the user default
// "iphoneAppBannerDismissedFor" lists the lower-case ids of the users who did, joined with ",".
// While `active` (the banner is on screen) the status is loaded for the user, again whenever the
// user changes; the earlier load is withdrawn.
class IPhoneAppBannerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AuthManager *authManager READ authManager WRITE setAuthManager NOTIFY authManagerChanged)
    // The shared status once active, unless set before.
    Q_PROPERTY(IPhoneAppStatus *status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool showsCode READ showsCode WRITE setShowsCode NOTIFY showsCodeChanged)
    Q_PROPERTY(QString dismissedFor READ dismissedFor NOTIFY dismissedForChanged)
    Q_PROPERTY(QString userKey READ userKey NOTIFY userKeyChanged)
    Q_PROPERTY(bool shouldShow READ shouldShow NOTIFY shouldShowChanged)

public:
    static constexpr auto dismissedForKey = "iphoneAppBannerDismissedFor";
    static constexpr auto surface = "my_vorla_banner";

    explicit IPhoneAppBannerState(QObject *parent = nullptr);
    ~IPhoneAppBannerState() override;

    AuthManager *authManager() const { return m_authManager; }
    void setAuthManager(AuthManager *manager);
    IPhoneAppStatus *status() const;
    void setStatus(IPhoneAppStatus *status);
    bool active() const { return m_active; }
    void setActive(bool active);
    bool showsCode() const { return m_showsCode; }
    void setShowsCode(bool shows);
    QString dismissedFor() const { return m_dismissedFor; }
    QString userKey() const;
    bool shouldShow() const;
    // Where the dismissal list is kept (the standard defaults unless set); read it again.
    void setDefaults(UserDefaults *defaults);

    // "Get the app": opens the code.
    Q_INVOKABLE void showCode();
    // The cross: hides the banner for this user on this computer, for good.
    Q_INVOKABLE void dismiss();
    // The row came on screen.
    Q_INVOKABLE void recordViewed();

    // Whether `list` holds `key` as one of its pieces.
    static bool isDismissed(const QString &list, const QString &key);
    // `list` without empty pieces, with `key` appended.
    static QString appendingDismissal(const QString &list, const QString &key);

Q_SIGNALS:
    void authManagerChanged();
    void statusChanged();
    void activeChanged();
    void showsCodeChanged();
    void dismissedForChanged();
    void userKeyChanged();
    void shouldShowChanged();

private:
    void followStatus();
    void userChanged();
    void restartLoad();

    QPointer<AuthManager> m_authManager;
    QPointer<IPhoneAppStatus> m_status;
    QPointer<UserDefaults> m_defaults;
    bool m_active = false;
    bool m_showsCode = false;
    QString m_dismissedFor;
    QString m_userKey;
    TaskHandle m_load;
    QMetaObject::Connection m_statusConnection;
};
