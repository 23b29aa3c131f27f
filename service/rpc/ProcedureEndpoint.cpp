#include "ProcedureEndpoint.h"

#include "AccountProcedures.h"
#include "FeedProcedures.h"
#include "JsonBody.h"
#include "PeopleProcedures.h"
#include "ServiceDatabase.h"
#include "TokenVerifier.h"

#include <QJsonDocument>


namespace {

struct Procedure
{
    const char *name;
    QStringList required;
    QStringList optional;
    bool signedIn;
    ProcedureResult (*run)(const ProcedureCall &);
};

const std::vector<Procedure> &procedures()
{
    static const std::vector<Procedure> all{
        {"record_platform_session", {QStringLiteral("p_platform")}, {}, true, &AccountProcedures::recordPlatformSession},
        {"get_for_you_feed_v2",
         {},
         {QStringLiteral("result_limit"), QStringLiteral("result_offset"), QStringLiteral("refresh_token")},
         false,
         &FeedProcedures::forYou},
        {"get_trending_samples", {}, {QStringLiteral("result_limit"), QStringLiteral("result_offset")}, false,
         &FeedProcedures::trending},
        {"mcp_my_connection_status", {}, {}, true, &AccountProcedures::mcpConnections},
        {"mcp_my_connections", {}, {}, true, &AccountProcedures::mcpConnections},
        {"register_skill_beacon_token", {QStringLiteral("p_token_hash"), QStringLiteral("p_token_prefix")}, {}, true,
         &AccountProcedures::registerSkillBeaconToken},
        {"fetch_comments",
         {QStringLiteral("p_sample_id")},
         {QStringLiteral("result_limit"), QStringLiteral("result_offset")},
         false,
         &PeopleProcedures::comments},
        {"get_follow_suggestions", {}, {QStringLiteral("result_limit")}, true, &PeopleProcedures::followSuggestions},
        {"dismiss_friend_suggestion", {QStringLiteral("p_hidden_user_id")}, {QStringLiteral("p_reason")}, true,
         &PeopleProcedures::dismissSuggestion},
    };
    return all;
}

ApiError notFound(const QString &name, QStringList arguments)
{
    arguments.sort();
    const QString signature = arguments.isEmpty()
        ? QStringLiteral("%1 without parameters").arg(name.left(80))
        : QStringLiteral("%1(%2)").arg(name.left(80), arguments.join(QStringLiteral(", ")).left(400));
    return ApiError::make(404, QStringLiteral("PGRST202"),
                          QStringLiteral("Could not find the function public.%1 in the schema cache").arg(signature));
}

bool takes(const Procedure &procedure, const QStringList &arguments)
{
    for (const QString &required : procedure.required) {
        if (!arguments.contains(required))
            return false;
    }
    return std::all_of(arguments.begin(), arguments.end(), [&](const QString &argument) {
        return procedure.required.contains(argument) || procedure.optional.contains(argument);
    });
}

} // namespace

ProcedureEndpoint::ProcedureEndpoint(ServiceDatabase &db, const TokenVerifier &verifier, QObject *parent)
    : ServiceEndpoint(parent)
    , m_db(db)
    , m_verifier(verifier)
{
}

QCoro::Task<ServiceResponse> ProcedureEndpoint::handle(ServiceRequest request)
{
    co_return answer(request);
}

ServiceResponse ProcedureEndpoint::answer(const ServiceRequest &request)
{
    const std::expected<Caller, ApiError> caller = m_verifier.tableCaller(request);
    if (!caller)
        return caller.error().toResponse().withHeader("WWW-Authenticate", "Bearer");
    const QString name = request.path.mid(QLatin1String(prefix).size() + 1);
    if (request.method != "POST")
        return ApiError::make(405, QStringLiteral("PGRST117"),
                              QStringLiteral("Unsupported HTTP method: %1").arg(QString::fromLatin1(request.method.left(20))))
            .toResponse();
    QJsonParseError error;
    const QJsonDocument body = JsonBody::parse(request.body.isEmpty() ? QByteArray("{}") : request.body, &error);
    if (error.error != QJsonParseError::NoError || !body.isObject())
        return ApiError::make(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json")).toResponse();
    const QJsonObject arguments = body.object();
    const auto found = std::find_if(procedures().begin(), procedures().end(),
                                    [&](const Procedure &p) { return name == QLatin1String(p.name); });
    if (found == procedures().end() || !takes(*found, arguments.keys()))
        return notFound(name, arguments.keys()).toResponse();
    const ProcedureCall call{m_db, *caller, name, arguments};
    if (found->signedIn && !caller->isSignedIn())
        return call.notPermitted().toResponse();
    const ProcedureResult result = found->run(call);
    return result ? *result : result.error().toResponse();
}
