#pragma once

#include "AnalyticsEvent.h"
#include "AuthAttempt.h"
#include "AuthManager.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

#include <chrono>

class Clock;

// The onboarding's e-mail account step: sign up or sign in with an e-mail address and a
// password, asked for one after the other. It checks the address and (for a sign-up) the
// password length before anything is sent, runs the attempt through the account, turns the
// account's failure text into one of a few sentences and records the sign-in funnel. In
// preview nothing is sent or recorded: a submitted password counts as a sign-in after 0.5 s.
class AccountStepController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isPreview READ isPreview WRITE setIsPreview NOTIFY changed)
    Q_PROPERTY(bool startsWithSignIn READ startsWithSignIn WRITE setStartsWithSignIn NOTIFY changed)
    Q_PROPERTY(AuthManager *authManager READ authManager WRITE setAuthManager NOTIFY changed)
    Q_PROPERTY(Mode mode READ mode NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(bool emailStep READ emailStep NOTIFY changed)
    Q_PROPERTY(bool isEmailBusy READ isEmailBusy NOTIFY changed)
    Q_PROPERTY(bool isSocialBusy READ isSocialBusy WRITE setIsSocialBusy NOTIFY changed)
    Q_PROPERTY(QString error READ error WRITE setError NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    Q_PROPERTY(bool showSignupAction READ showSignupAction NOTIFY changed)
    Q_PROPERTY(Field focus READ focus NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY changed)
    Q_PROPERTY(QString passwordPlaceholder READ passwordPlaceholder NOTIFY changed)
    Q_PROPERTY(QString switchPrompt READ switchPrompt NOTIFY changed)
    Q_PROPERTY(QString switchTitle READ switchTitle NOTIFY changed)

public:
    enum class Mode { signup, signin };
    Q_ENUM(Mode)
    enum class Field { none, email, password };
    Q_ENUM(Field)

    static constexpr std::chrono::milliseconds previewPause{500};
    static constexpr int minimumPasswordLength = 8;
    static constexpr auto passwordStage = "password";

    explicit AccountStepController(QObject *parent = nullptr);

    bool isPreview() const { return m_isPreview; }
    void setIsPreview(bool preview);
    bool startsWithSignIn() const { return m_startsWithSignIn; }
    void setStartsWithSignIn(bool signIn);
    AuthManager *authManager() const { return m_authManager; }
    void setAuthManager(AuthManager *manager);
    void setClock(Clock *clock);

    Mode mode() const { return m_mode; }
    // "signup" or "signin", as analytics names the mode.
    QString modeName() const { return modeName(m_mode); }
    static QString modeName(Mode mode);
    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    bool emailStep() const { return m_emailStep; }
    bool isEmailBusy() const { return m_isEmailBusy; }
    bool isSocialBusy() const { return m_isSocialBusy; }
    void setIsSocialBusy(bool busy);
    QString error() const { return m_error; }
    // The social buttons' message (empty clears it), shown as it is.
    void setError(const QString &error);
    QString notice() const { return m_notice; }
    bool showSignupAction() const { return m_showSignupAction; }
    Field focus() const { return m_focus; }

    QString title() const;
    QString primaryTitle() const;
    QString passwordPlaceholder() const;
    QString switchPrompt() const;
    QString switchTitle() const;

    // The sentence shown for the account's failure text (empty: no text).
    static QString failureSentence(const QString &failureText);
    // An address with an "@" and a "." somewhere, after trimming.
    static bool isValidEmail(const QString &trimmedEmail);

    // The step came on screen.
    Q_INVOKABLE void handleAppear();
    // Return in a field, or the primary button.
    Q_INVOKABLE void submit();
    // The mode switch and "Create account with this email".
    Q_INVOKABLE void setMode(AccountStepController::Mode mode);
    // "Back": to the e-mail stage, or out of the step from there.
    Q_INVOKABLE void goBack();

    QCoro::Task<> runEmailAuth(QString email, QString password);
    void applyAuthFailure(const AuthAttempt &attempt, const QString &failureText);

Q_SIGNALS:
    void changed();
    // The view moves the keyboard focus to `field`.
    void focusRequested(AccountStepController::Field field);
    void back();
    void authenticated();

private:
    void setFocus(Field field);
    void clearMessages();
    void setEmailBusy(bool busy);
    void track(AnalyticsEvent event, QVariantMap properties) const;
    QCoro::Task<> signInWithEmail(AuthAttempt attempt, QString email, QString password);
    QCoro::Task<> signUpWithEmail(AuthAttempt attempt, QString email, QString password);

    bool m_isPreview = false;
    bool m_startsWithSignIn = false;
    QPointer<AuthManager> m_authManager;
    Clock *m_clock;
    Mode m_mode = Mode::signup;
    QString m_email;
    QString m_password;
    bool m_emailStep = false;
    bool m_isEmailBusy = false;
    bool m_isSocialBusy = false;
    QString m_error;
    QString m_notice;
    bool m_showSignupAction = false;
    Field m_focus = Field::none;
};
