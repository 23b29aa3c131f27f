#pragma once

#include "AuthSession.h"
#include "BrowserAuthorization.h"
#include "Clock.h"
#include "SocialProvider.h"
#include "SocialSignInError.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <expected>

class BackendClient;
struct BackendError;
class ProviderUrlResolver;

// The browser sign-in with Apple or Google: PKCE through the backend client, the provider's page
// in the person's browser, and the "vorla://auth-callback" address handed back to the app.
class SocialSignIn : public QObject
{
    Q_OBJECT

public:
    using Outcome = std::expected<AuthSession, SocialSignInError>;

    SocialSignIn(BackendClient *client, Clock *clock, QObject *parent = nullptr);
    ~SocialSignIn() override;

    // How the sign-in page is opened; the shared UrlOpener's awaited open unless set.
    void setBrowserOpener(BrowserAuthorization::Opener opener);

    // One whole sign-in; the signed-in session, stored by the backend client.
    QCoro::Task<Outcome> runSocialSignIn(SocialProvider provider, CancelToken token);

    // True while a browser step waits for its callback.
    bool isPending() const;
    // The sign-in page no browser could be opened on, while its step waits; empty otherwise.
    QUrl unopenedUrl() const;
    // Hands a callback URL to the waiting browser step. False (and nothing happens) when no
    // sign-in waits.
    bool deliverCallback(const QString &urlText);
    // Ends a waiting browser step as cancelled; does nothing when none waits.
    void cancelSocialSignIn();

Q_SIGNALS:
    void pendingChanged();

private:
    QCoro::Task<BrowserAuthorization::Result> runBrowserAuthorization(QUrl authorizeUrl,
                                                                      SocialAuthFailure::Stage *stage,
                                                                      CancelToken token);
    QCoro::Task<Outcome> signInThroughBrowser(SocialProvider provider, SocialAuthFailure::Stage *stage,
                                              CancelToken token);
    QCoro::Task<> tagNewAccount(AuthSession session, SocialProvider provider);
    bool sessionIsStored(const AuthSession &session) const;

    QPointer<BackendClient> m_client;
    Clock *m_clock;
    ProviderUrlResolver *m_resolver;
    BrowserAuthorization::Opener m_opener;
    QPointer<BrowserAuthorization> m_current; // the browser step under way
};
