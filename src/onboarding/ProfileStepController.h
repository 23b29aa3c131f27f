#pragma once

#include "AnalyticsEvent.h"
#include "AuthManager.h"
#include "ProfileIdentity.h"
#include "TaskHandle.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <qqmlintegration.h>

#include <chrono>

class Clock;

// The onboarding's profile step: a username and a display name for the signed-in account. The
// username is kept lower case and short while it is typed and checked for a free name a moment
// after the last keystroke; saving validates both and stores them through the account. In
// preview nothing is prefilled, written or recorded, and a valid save completes after 0.4 s.
class ProfileStepController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isPreview READ isPreview WRITE setIsPreview NOTIFY changed)
    Q_PROPERTY(AuthManager *authManager READ authManager WRITE setAuthManager NOTIFY changed)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY changed)
    Q_PROPERTY(Availability availability READ availability NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY changed)
    Q_PROPERTY(Field focus READ focus NOTIFY changed)
    Q_PROPERTY(bool usernameHasError READ usernameHasError NOTIFY changed)
    Q_PROPERTY(QString usernameNote READ usernameNote NOTIFY changed)
    Q_PROPERTY(bool displayNameHasError READ displayNameHasError NOTIFY changed)
    Q_PROPERTY(QString displayNameNote READ displayNameNote NOTIFY changed)
    Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY changed)
    // The signed-in address for "Signed in as …"; empty in preview or without one.
    Q_PROPERTY(QString signedInEmail READ signedInEmail NOTIFY changed)

public:
    enum class Availability { unknown, checking, available, taken };
    Q_ENUM(Availability)
    enum class Field { none, username, displayName };
    Q_ENUM(Field)

    static constexpr std::chrono::milliseconds availabilityPause{350};
    static constexpr std::chrono::milliseconds previewPause{400};
    static constexpr int usernameLimit = 20;

    explicit ProfileStepController(QObject *parent = nullptr);
    ~ProfileStepController() override;

    bool isPreview() const { return m_isPreview; }
    void setIsPreview(bool preview);
    AuthManager *authManager() const { return m_authManager; }
    void setAuthManager(AuthManager *manager);
    void setClock(Clock *clock);
    // The web host of the profile address in the username hint (the service's unless set).
    void setWebHost(const QUrl &host);

    QString username() const { return m_username; }
    // An edit of the username field: lower-cased and cut to 20 characters, then checked.
    void setUsername(const QString &text);
    QString displayName() const { return m_displayName; }
    // An edit of the display-name field: cut to 80 characters.
    void setDisplayName(const QString &text);
    Availability availability() const { return m_availability; }
    const ProfileIdentity::Errors &errors() const { return m_errors; }
    QString error() const { return m_error; }
    bool isSaving() const { return m_isSaving; }
    Field focus() const { return m_focus; }

    bool usernameHasError() const;
    QString usernameNote() const;
    bool displayNameHasError() const { return m_errors.displayName.has_value(); }
    QString displayNameNote() const;
    QString primaryTitle() const;
    QString signedInEmail() const;
    // "email", "google" or "apple" from the account's sign-up, else "unknown".
    QString signupMethod() const;

    // The step came on screen: fills the fields from the account, focuses one, records the view.
    Q_INVOKABLE void appear();
    // The step went away: the pending availability check ends.
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void save();
    // "Use another account": signs out.
    Q_INVOKABLE void useAnotherAccount();

    void scheduleAvailabilityCheck(const QString &name);
    QCoro::Task<> runSave();

Q_SIGNALS:
    void changed();
    void focusRequested(ProfileStepController::Field field);
    void complete();

private:
    void prefill();
    void setFocus(Field field);
    void setAvailability(Availability availability);
    void track(AnalyticsEvent event, QVariantMap properties = {}) const;
    QCoro::Task<> checkAvailability(QString name, CancelToken token);
    QCoro::Task<> saveLive();

    bool m_isPreview = false;
    QPointer<AuthManager> m_authManager;
    Clock *m_clock;
    QUrl m_webHost;
    QString m_username;
    QString m_displayName;
    ProfileIdentity::Errors m_errors;
    QString m_error;
    bool m_isSaving = false;
    Availability m_availability = Availability::unknown;
    TaskHandle m_availabilityTask;
    Field m_focus = Field::none;
};
