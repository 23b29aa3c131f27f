#pragma once

#include "ServiceEndpoint.h"
#include "ServiceOptions.h"

#include <QJsonObject>
#include <QUrl>

#include <optional>

class AuthEndpoint;
class AuthStore;
class JwtCodec;

// How a coding tool obtains a bearer token for /mcp with no setup beyond the address: the
// OAuth documents that point it here (protected-resource metadata, authorization-server
// metadata), dynamic client registration, the authorization code flow with PKCE (S256), whose
// browser page is the local account sign-in, and the token endpoint with refresh.
// Registered clients are not stored: the client id is a token signed by this install that
// carries the client's name and redirect addresses.
class McpAuthorization : public ServiceEndpoint
{
public:
    static constexpr auto wellKnownPrefix = "/.well-known";
    static constexpr auto oauthPrefix = "/oauth";
    static constexpr int maxRedirectUris = 8;

    McpAuthorization(AuthStore &store, AuthEndpoint &auth, const JwtCodec &codec, ServiceOptions options,
                     QObject *parent = nullptr);

    void setBaseUrl(const QUrl &url) { m_baseUrl = url; }
    // Where a registered client may receive its code: http on this computer, or an app's own
    // scheme; never a web site or a scheme a browser runs.
    static bool isAllowedRedirect(const QUrl &url);

    QCoro::Task<ServiceResponse> handle(ServiceRequest request) override;
    ServiceResponse answer(const ServiceRequest &request);

private:
    struct Client
    {
        QString id;
        QString name;
        QStringList redirectUris;
    };

    ServiceResponse resourceMetadata(const ServiceRequest &request) const;
    ServiceResponse serverMetadata(const ServiceRequest &request) const;
    ServiceResponse registerClient(const ServiceRequest &request) const;
    ServiceResponse authorize(const ServiceRequest &request);
    ServiceResponse token(const ServiceRequest &request);
    ServiceResponse codeGrant(const QueryItems &form);
    ServiceResponse refreshGrant(const QueryItems &form);
    std::optional<Client> client(const QString &id) const;
    static ServiceResponse tokenAnswer(const ServiceResponse &session);

    AuthStore &m_store;
    AuthEndpoint &m_auth;
    const JwtCodec &m_codec;
    ServiceOptions m_options;
    QUrl m_baseUrl;
};
