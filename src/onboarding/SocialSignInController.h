#pragma once

#include "AuthManager.h"
#include "SocialProvider.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

#include <chrono>
#include <optional>

class Clock;

// The Google and Apple sign-in buttons of the onboarding: one browser sign-in at a time through
// the account, the busy state the hosting step shares, the error text handed to the host and
// the sign-in funnel events. In preview a click only waits 0.6 s and reports a sign-in.
//
// `isBusy` belongs to the host as much as to the buttons: a host that sets it disables both
// buttons. A click while it is set does nothing.
class SocialSignInController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isPreview READ isPreview WRITE setIsPreview NOTIFY isPreviewChanged)
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(AuthManager *authManager READ authManager WRITE setAuthManager NOTIFY authManagerChanged)
    Q_PROPERTY(bool isBusy READ isBusy WRITE setIsBusy NOTIFY isBusyChanged)
    // "google" or "apple" while that provider's attempt runs; empty otherwise.
    Q_PROPERTY(QString active READ active NOTIFY activeChanged)
    Q_PROPERTY(QString googleTitle READ googleTitle NOTIFY activeChanged)
    Q_PROPERTY(QString appleTitle READ appleTitle NOTIFY activeChanged)
    // A browser sign-in waits and can be given up.
    Q_PROPERTY(bool canCancel READ canCancel NOTIFY activeChanged)

public:
    static constexpr std::chrono::milliseconds previewPause{600};
    // An account created less than this before the sign-in is a new one.
    static constexpr qint64 newAccountWindowSeconds = 60;

    explicit SocialSignInController(QObject *parent = nullptr);

    bool isPreview() const { return m_isPreview; }
    void setIsPreview(bool preview);
    QString mode() const { return m_mode; }
    void setMode(const QString &mode);
    AuthManager *authManager() const { return m_authManager; }
    void setAuthManager(AuthManager *manager);
    bool isBusy() const { return m_isBusy; }
    void setIsBusy(bool busy);
    QString active() const { return m_active ? rawValue(*m_active) : QString(); }
    QString googleTitle() const { return title(SocialProvider::google); }
    QString appleTitle() const { return title(SocialProvider::apple); }
    bool canCancel() const { return m_active && !m_isPreview; }
    // Paces the preview pause and dates the new-account test (the computer's clock unless set).
    void setClock(Clock *clock);

    // "Continue with Google", or "Connecting…" while that provider's attempt runs.
    QString title(SocialProvider provider) const;
    // True when `createdAt` (the service's ISO date) lies less than a minute from `now`.
    static bool isNewAccount(const QString &createdAt, const QDateTime &now);

    // A click on a provider button ("google" or "apple"); the attempt runs on its own.
    Q_INVOKABLE void signIn(const QString &provider);
    // "Cancel" while the browser sign-in waits: it ends as cancelled.
    Q_INVOKABLE void cancel();
    // One attempt from the click to the idle buttons.
    QCoro::Task<> run(SocialProvider provider);

Q_SIGNALS:
    void isPreviewChanged();
    void modeChanged();
    void authManagerChanged();
    void isBusyChanged();
    void activeChanged();
    // Empty when an attempt starts (the host clears its message), the failure text otherwise.
    void error(const QString &text);
    void authenticated();

private:
    void setActive(std::optional<SocialProvider> provider);
    void finishAttempt();

    bool m_isPreview = false;
    QString m_mode = QStringLiteral("signup");
    QPointer<AuthManager> m_authManager;
    Clock *m_clock;
    bool m_isBusy = false;
    std::optional<SocialProvider> m_active;
};
