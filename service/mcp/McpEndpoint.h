#pragma once

#include "McpSessions.h"
#include "McpTools.h"
#include "ServiceEndpoint.h"

#include <QJsonObject>
#include <QUrl>

#include <optional>

class ServiceDatabase;
class TokenVerifier;
struct Caller;

// The Model Context Protocol endpoint coding tools connect to: JSON-RPC 2.0 over POST on
// /mcp (the streamable HTTP transport, answering every request as application/json).
// Loopback callers only, each with a bearer access token of this service; `initialize` opens
// a session ("Mcp-Session-Id") bound to that account, which every later request names.
class McpEndpoint : public ServiceEndpoint
{
public:
    static constexpr auto prefix = "/mcp";
    static constexpr auto resourceMetadataPath = "/.well-known/oauth-protected-resource";
    static constexpr auto latestProtocolVersion = "2025-06-18";
    static constexpr qsizetype maxBodyBytes = 1 << 20;
    // A tool answer larger than this is refused rather than sent.
    static constexpr qsizetype maxResultBytes = 256 * 1024;

    McpEndpoint(ServiceDatabase &db, const TokenVerifier &verifier, QObject *parent = nullptr);

    void setBaseUrl(const QUrl &url);
    static QStringList supportedProtocolVersions();
    // The address of this resource as the caller reached it: the Host header when it names
    // this computer, otherwise the service's own address.
    QUrl resourceUrl(const ServiceRequest &request) const;

    QCoro::Task<ServiceResponse> handle(ServiceRequest request) override;
    ServiceResponse answer(const ServiceRequest &request);

private:
    struct Message
    {
        QJsonValue id;
        QString method;
        QJsonObject params;
    };

    ServiceResponse unauthorized(const ServiceRequest &request, bool tokenGiven) const;
    ServiceResponse post(const ServiceRequest &request, const Caller &caller);
    ServiceResponse initialize(const Message &message, const Caller &caller);
    QJsonObject callTool(const Message &message, const McpSessions::Session &session, QJsonObject *error);

    ServiceDatabase &m_db;
    const TokenVerifier &m_verifier;
    McpSessions m_sessions;
    std::optional<McpTools> m_tools;
    QUrl m_baseUrl;
};
