#pragma once

#include "AuthError.h"
#include "AuthStore.h"
#include "ServiceEndpoint.h"
#include "ServiceOptions.h"

#include <QJsonObject>
#include <QUrl>

#include <expected>

class JwtCodec;
class TokenVerifier;
struct Caller;

// The accounts API under /auth/v1, as the app's auth client speaks it: sign-up (confirmed at
// once), the password, refresh-token and PKCE grants, reading and updating the user, logout,
// the browser sign-in with a local account (/authorize shows a sign-in page that sends the
// browser back to the app with a one-time code), and the settings that say which sign-in
// providers there are (GET /settings: e-mail only, no Google or Apple).
class AuthEndpoint : public ServiceEndpoint
{
public:
    static constexpr auto prefix = "/auth/v1";
    // The browser sign-in offered here: the local account's e-mail and password.
    static constexpr auto localProvider = "email";
    static constexpr auto signInPath = "/auth/v1/local/sign-in";

    AuthEndpoint(AuthStore &store, const JwtCodec &codec, const TokenVerifier &verifier, ServiceOptions options,
                 QObject *parent = nullptr);

    // The service's address, for the tokens' issuer.
    void setBaseUrl(const QUrl &url) { m_baseUrl = url; }

    QCoro::Task<ServiceResponse> handle(ServiceRequest request) override;

    // The token grants of other sign-in routes of this service (the MCP authorization): a new
    // session of the account for `client`, and a spent refresh token's successor within that
    // client's sessions, answered as /token does.
    std::expected<ServiceResponse, AuthError> grantSession(const QString &userId, const QString &client);
    std::expected<ServiceResponse, AuthError> grantRefresh(const QString &refreshToken, const QString &client);

private:
    using Answer = std::expected<ServiceResponse, AuthError>;

    QCoro::Task<Answer> dispatch(ServiceRequest request, QString route, QJsonObject body);
    QCoro::Task<Answer> signUp(QJsonObject body);
    QCoro::Task<Answer> passwordGrant(QJsonObject body);
    // `client`: whose sessions the token may renew (empty: the app's own).
    Answer refreshGrant(const QJsonObject &body, const QString &client = {});
    Answer pkceGrant(const QJsonObject &body);
    Answer readUser(const ServiceRequest &request);
    QCoro::Task<Answer> updateUser(ServiceRequest request, QJsonObject body);
    Answer logout(const ServiceRequest &request);
    static ServiceResponse settings();
    ServiceResponse authorize(const ServiceRequest &request);
    QCoro::Task<ServiceResponse> localSignIn(ServiceRequest request);

    // The signed-in caller of /user and /logout.
    std::expected<Caller, AuthError> bearerCaller(const ServiceRequest &request) const;
    // The account whose e-mail and password these are (the work is done off this thread).
    QCoro::Task<std::optional<UserRecord>> checkPassword(QString email, QString password);
    QCoro::Task<QString> hashPassword(QString password);

    Answer sessionAnswer(const UserRecord &user, const QString &sessionId, const QString &refreshToken) const;
    Answer newSession(const UserRecord &user, const QString &client = {});
    QJsonObject userJson(const UserRecord &user) const;
    QString accessToken(const UserRecord &user, const QString &sessionId, qint64 issuedAt, qint64 expiresAt) const;
    qint64 nowSeconds() const;

    AuthStore &m_store;
    const JwtCodec &m_codec;
    const TokenVerifier &m_verifier;
    ServiceOptions m_options;
    QUrl m_baseUrl;
};
