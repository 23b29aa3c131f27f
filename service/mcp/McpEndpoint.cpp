#include "McpEndpoint.h"

#include "JsonBody.h"
#include "McpAddress.h"
#include "McpConnections.h"
#include "McpInputSchema.h"
#include "ServiceDatabase.h"
#include "TokenVerifier.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// JSON-RPC 2.0 error codes.
constexpr int parseError = -32700;
constexpr int invalidRequest = -32600;
constexpr int methodNotFound = -32601;
constexpr int invalidParams = -32602;
constexpr int internalError = -32603;

const QByteArray sessionHeader = "Mcp-Session-Id";
const QByteArray versionHeader = "MCP-Protocol-Version";

QJsonObject rpcError(int code, const QString &message)
{
    return {{QStringLiteral("code"), code}, {QStringLiteral("message"), message}};
}

ServiceResponse reply(const QJsonValue &id, const QJsonObject &result)
{
    return ServiceResponse::json(QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                                             {QStringLiteral("id"), id},
                                             {QStringLiteral("result"), result}});
}

ServiceResponse failure(const QJsonValue &id, const QJsonObject &error, int status = 200)
{
    return ServiceResponse::json(QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                                             {QStringLiteral("id"), id},
                                             {QStringLiteral("error"), error}},
                                 status);
}

// A browser page of another site may not drive the endpoint (DNS rebinding, cross-site posts).
bool originAllowed(const ServiceRequest &request)
{
    const QByteArray origin = request.header("origin");
    if (origin.isEmpty())
        return true;
    return McpAddress::isLoopbackHost(QUrl(QString::fromUtf8(origin)).host());
}

QJsonObject toolResult(const McpTools::Result &result)
{
    if (!result) {
        return {{QStringLiteral("content"),
                 QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), result.error()}}}},
                {QStringLiteral("isError"), true}};
    }
    const QString text = QString::fromUtf8(QJsonDocument(*result).toJson(QJsonDocument::Compact));
    return {{QStringLiteral("content"),
             QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), text}}}},
            {QStringLiteral("structuredContent"), *result},
            {QStringLiteral("isError"), false}};
}

} // namespace

McpEndpoint::McpEndpoint(ServiceDatabase &db, const TokenVerifier &verifier, QObject *parent)
    : ServiceEndpoint(parent)
    , m_db(db)
    , m_verifier(verifier)
{
}

void McpEndpoint::setBaseUrl(const QUrl &url)
{
    m_baseUrl = url;
    m_tools.emplace(m_db, url);
}

QStringList McpEndpoint::supportedProtocolVersions()
{
    return {QString::fromLatin1(latestProtocolVersion), QStringLiteral("2025-03-26"), QStringLiteral("2024-11-05")};
}

QUrl McpEndpoint::resourceUrl(const ServiceRequest &request) const
{
    QUrl url = McpAddress::base(request, m_baseUrl);
    url.setPath(QString::fromLatin1(prefix));
    return url;
}

QCoro::Task<ServiceResponse> McpEndpoint::handle(ServiceRequest request)
{
    co_return answer(request);
}

ServiceResponse McpEndpoint::unauthorized(const ServiceRequest &request, bool tokenGiven) const
{
    QUrl metadata = resourceUrl(request);
    metadata.setPath(QString::fromLatin1(resourceMetadataPath) + QString::fromLatin1(prefix));
    QByteArray challenge = "Bearer ";
    if (tokenGiven)
        challenge += "error=\"invalid_token\", ";
    challenge += "resource_metadata=\"" + metadata.toString(QUrl::FullyEncoded).toLatin1() + '"';
    const QString message = tokenGiven ? QStringLiteral("The access token is not valid or has expired.")
                                       : QStringLiteral("Sign in to Vorla to use this connection.");
    return ServiceResponse::json(QJsonObject{{QStringLiteral("error"), tokenGiven ? QStringLiteral("invalid_token") : QStringLiteral("unauthorized")},
                                             {QStringLiteral("error_description"), message}},
                                 401)
        .withHeader("WWW-Authenticate", challenge);
}

ServiceResponse McpEndpoint::answer(const ServiceRequest &request)
{
    if (request.path != QLatin1String(prefix))
        return ServiceResponse::json(QJsonObject{{QStringLiteral("error"), QStringLiteral("not found")}}, 404);
    if (!request.peer.isLoopback() || !originAllowed(request))
        return ServiceResponse::json(QJsonObject{{QStringLiteral("error"), QStringLiteral("forbidden")}}, 403);
    if (request.method != "POST" && request.method != "DELETE") {
        // No event stream is offered: every answer comes in the POST's own response.
        return ServiceResponse::json(QJsonObject{{QStringLiteral("error"), QStringLiteral("method not allowed")}}, 405)
            .withHeader("Allow", "POST, DELETE");
    }
    const std::expected<Caller, TokenVerifier::Problem> caller = m_verifier.callerFromBearer(request);
    if (!caller || !caller->isSignedIn())
        return unauthorized(request, !caller && caller.error() != TokenVerifier::Problem::Missing);
    if (request.method == "DELETE") {
        const bool closed = m_sessions.close(QString::fromLatin1(request.header(sessionHeader)), caller->userId);
        return ServiceResponse::empty(closed ? 204 : 404);
    }
    return post(request, *caller);
}

ServiceResponse McpEndpoint::post(const ServiceRequest &request, const Caller &caller)
{
    if (request.body.size() > maxBodyBytes)
        return failure(QJsonValue::Null, rpcError(invalidRequest, QStringLiteral("The request is too large.")), 413);
    QJsonParseError parsed;
    const QJsonDocument document = JsonBody::parse(request.body, &parsed);
    if (parsed.error != QJsonParseError::NoError)
        return failure(QJsonValue::Null, rpcError(parseError, QStringLiteral("The body is not JSON.")), 400);
    const QJsonObject object = document.object();
    const QJsonValue id = object.value(QLatin1String("id"));
    const bool hasId = object.contains(QLatin1String("id"));
    if (!document.isObject() || object.value(QLatin1String("jsonrpc")).toString() != QLatin1String("2.0")
        || (hasId && !id.isString() && !id.isDouble()))
        return failure(QJsonValue::Null, rpcError(invalidRequest, QStringLiteral("Expected one JSON-RPC 2.0 message.")), 400);
    const Message message{id, object.value(QLatin1String("method")).toString(), object.value(QLatin1String("params")).toObject()};
    if (!object.contains(QLatin1String("method"))) {
        // A response to a request of ours (there are none) has an id and a result or an error.
        const bool isResponse = hasId && (object.contains(QLatin1String("result")) || object.contains(QLatin1String("error")));
        return isResponse ? ServiceResponse::empty(202)
                          : failure(QJsonValue::Null, rpcError(invalidRequest, QStringLiteral("Invalid Request: a message needs a method.")), 400);
    }
    if (message.method == QLatin1String("initialize"))
        return hasId ? initialize(message, caller)
                     : failure(QJsonValue::Null, rpcError(invalidRequest, QStringLiteral("initialize needs an id.")), 400);

    const QByteArray version = request.header(versionHeader);
    if (!version.isEmpty() && !supportedProtocolVersions().contains(QString::fromLatin1(version)))
        return failure(id, rpcError(invalidRequest, QStringLiteral("Unsupported MCP-Protocol-Version: ") + QString::fromLatin1(version.left(40))), 400);
    const QByteArray sessionId = request.header(sessionHeader);
    if (sessionId.isEmpty())
        return failure(id, rpcError(invalidRequest, QStringLiteral("The Mcp-Session-Id header is missing: send initialize first.")), 400);
    const std::optional<McpSessions::Session> session = m_sessions.use(QString::fromLatin1(sessionId), caller.userId, m_db.nowMicros());
    if (!session)
        return failure(id, rpcError(invalidRequest, QStringLiteral("Unknown or expired session: send initialize again.")), 404);
    if (!hasId) // notifications ("notifications/initialized", cancellations) need no answer
        return ServiceResponse::empty(202);

    if (message.method == QLatin1String("ping"))
        return reply(id, {});
    if (message.method == QLatin1String("tools/list"))
        return reply(id, {{QStringLiteral("tools"), McpTools::definitions()}});
    if (message.method == QLatin1String("tools/call")) {
        QJsonObject error;
        const QJsonObject result = callTool(message, *session, &error);
        return error.isEmpty() ? reply(id, result) : failure(id, error);
    }
    return failure(id, rpcError(methodNotFound, QStringLiteral("Method not found: ") + message.method.left(80)));
}

ServiceResponse McpEndpoint::initialize(const Message &message, const Caller &caller)
{
    const QString asked = message.params.value(QLatin1String("protocolVersion")).toString();
    const QString version = supportedProtocolVersions().contains(asked) ? asked : QString::fromLatin1(latestProtocolVersion);
    const QString clientName
        = message.params.value(QLatin1String("clientInfo")).toObject().value(QLatin1String("name")).toString().trimmed().left(100);
    const QString sessionId = m_sessions.open({caller.userId, clientName, version, m_db.nowMicros()});
    const QJsonObject result{
        {QStringLiteral("protocolVersion"), version},
        {QStringLiteral("capabilities"), QJsonObject{{QStringLiteral("tools"), QJsonObject{{QStringLiteral("listChanged"), false}}}}},
        {QStringLiteral("serverInfo"), QJsonObject{{QStringLiteral("name"), QStringLiteral("vorla")},
                                                   {QStringLiteral("title"), QStringLiteral("Vorla")},
                                                   {QStringLiteral("version"), QStringLiteral("1.0")}}},
        {QStringLiteral("instructions"),
         QStringLiteral("Vorla holds the signed-in person's design taste: read get_design_profile before designing an "
                        "interface for them, look up their saved designs with search_designs and get_design, and record "
                        "what they say about their taste with record_design_feedback.")}};
    return reply(message.id, result).withHeader(sessionHeader, sessionId.toLatin1());
}

QJsonObject McpEndpoint::callTool(const Message &message, const McpSessions::Session &session, QJsonObject *error)
{
    const QString name = message.params.value(QLatin1String("name")).toString();
    if (!McpTools::exists(name)) {
        *error = rpcError(invalidParams, QStringLiteral("Unknown tool: ") + name.left(80));
        return {};
    }
    const QJsonValue arguments = message.params.value(QLatin1String("arguments"));
    if (!arguments.isUndefined() && !arguments.isNull() && !arguments.isObject()) {
        *error = rpcError(invalidParams, QStringLiteral("Invalid arguments for %1: expected an object").arg(name));
        return {};
    }
    if (const QString problem = McpInputSchema::check(McpTools::inputSchema(name), arguments.toObject()); !problem.isEmpty()) {
        *error = rpcError(invalidParams, QStringLiteral("Invalid arguments for %1: %2").arg(name, problem));
        return {};
    }
    McpConnections::recordToolCall(m_db, session.userId, session.clientName);
    const QJsonObject result = toolResult(m_tools->call(name, {session.userId, arguments.toObject()}));
    if (QJsonDocument(result).toJson(QJsonDocument::Compact).size() > maxResultBytes)
        *error = rpcError(internalError, QStringLiteral("The answer of %1 is too large; ask for a smaller page.").arg(name));
    return result;
}
