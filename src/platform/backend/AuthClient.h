#pragma once

#include "AuthEventStream.h"
#include "AuthSession.h"
#include "AuthSettings.h"
#include "BackendOptions.h"
#include "BackendTransport.h"
#include "SessionStorage.h"
#include "SignUpResult.h"
#include "TaskHandle.h"
#include "UserAttributes.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

#include <expected>
#include <memory>
#include <optional>
#include <vector>

using AuthResult = std::expected<AuthSession, BackendError>;

// The authentication side of the backend client (the service under /auth/v1). It keeps the
// session in the session storage under the storage key, refreshes it ahead of expiry, and
// reports every change on its state streams.
//
// A failed refresh tells why: BackendError::isRetryable() is true when the network failed, the
// request timed out or the server answered 429/5xx, and false when the server rejected the
// refresh token (the session is then removed and SIGNED_OUT reported).
class AuthClient : public QObject
{
    Q_OBJECT

public:
    AuthClient(BackendTransport *transport, SessionStorage *storage, const BackendOptions &options,
               QObject *parent = nullptr);
    ~AuthClient() override;

    QString storageKey() const { return m_storageKey; }
    QString codeVerifierKey() const { return m_storageKey + QStringLiteral("-code-verifier"); }

    // The session and user held now (read from the storage at creation; no request).
    std::optional<AuthSession> currentSession() const { return m_session; }
    std::optional<AuthUser> currentUser() const;

    // A new stream whose first element is INITIAL_SESSION with the session held now, even when
    // it has expired; every later change follows in order.
    std::shared_ptr<AuthEventStream> authStateChanges();

    // POST /token?grant_type=password
    QCoro::Task<AuthResult> signIn(QString email, QString password);
    // POST /signup with the user metadata in "data" and a fresh PKCE challenge (its verifier
    // under codeVerifierKey()), so that the confirmation link returns a code for
    // exchangeCodeForSession().
    QCoro::Task<std::expected<SignUpResult, BackendError>> signUp(QString email, QString password,
                                                                  QJsonObject data = {});
    // POST /token?grant_type=refresh_token. Callers that overlap share one request.
    QCoro::Task<AuthResult> refreshSession();

    // The browser sign-in address: /authorize with a fresh PKCE challenge, whose verifier is
    // stored under codeVerifierKey(). `extraQuery` goes after the standard items.
    std::expected<QUrl, BackendError> authorizeUrl(const QString &provider, const QUrl &redirectTo,
                                                   const QList<QPair<QString, QString>> &extraQuery = {});
    // POST /token?grant_type=pkce with the stored verifier, which is removed afterwards.
    QCoro::Task<AuthResult> exchangeCodeForSession(QString authCode);

    // PUT /user with the session's token; a new e-mail address goes with a fresh PKCE challenge,
    // as at sign-up.
    QCoro::Task<std::expected<AuthUser, BackendError>> updateUser(UserAttributes attributes);

    // Ends this device's session: the stored session and code verifier are removed and
    // SIGNED_OUT reported first, then POST /logout?scope=local. 401, 403 and 404 count as done.
    // A stored session that could not be removed fails it (BackendErrorKind::Storage).
    QCoro::Task<std::expected<void, BackendError>> signOut();

    // GET /settings: the sign-in providers the backend offers.
    QCoro::Task<std::expected<AuthSettings, BackendError>> settings();

    // The access token for a request, refreshed first when it expires within 10 s; empty
    // without a session. None when the session ended or became another account's while it was
    // being refreshed: a request meant for the first account must not go out with another token.
    QCoro::Task<std::optional<QString>> accessToken();

Q_SIGNALS:
    // Emitted after every change, once the streams have it.
    void stateChanged(AuthChangeEvent event);

private:
    void startAutoRefresh();
    void loadStoredSession();
    // False when the session storage could not be written (logged here).
    bool setSession(std::optional<AuthSession> session);
    void emitEvent(AuthChangeEvent event);
    std::expected<AuthSession, BackendError> sessionFrom(const BackendResult &result) const;
    // Stores a fresh PKCE verifier under codeVerifierKey() and gives its challenge.
    std::expected<QString, BackendError> startCodeExchange();
    static void addChallenge(QJsonObject &body, const QString &challenge);
    // A request under /auth/v1; a body is sent as JSON, none for a bodiless request.
    QCoro::Task<BackendResult> authRequest(QByteArray method, QString path, QString query,
                                           std::optional<QJsonObject> body, QString bearer);
    QCoro::Task<> runRefresh(std::shared_ptr<std::optional<AuthResult>> slot);
    QCoro::Task<> autoRefreshLoop(CancelToken cancel);

    QPointer<BackendTransport> m_transport;
    SessionStorage *m_storage;
    Clock *m_clock;
    QString m_storageKey;
    std::chrono::milliseconds m_autoRefreshTick;
    qint64 m_refreshMarginSeconds;
    std::optional<AuthSession> m_session;
    std::vector<std::weak_ptr<AuthEventStream>> m_streams;
    TaskHandle m_refreshTask;
    std::shared_ptr<std::optional<AuthResult>> m_refreshSlot;
    TaskHandle m_autoRefresh;
};
