#include "FunctionsEndpoint.h"

#include "TokenVerifier.h"

namespace {

ServiceResponse notFound(const QString &name)
{
    return FunctionFailure{404, QStringLiteral("No function is named “%1”.").arg(name.left(80))}.toResponse();
}

} // namespace

FunctionsEndpoint::FunctionsEndpoint(ServiceDatabase &db, const TokenVerifier &verifier,
                                     AnalyzeImageFunction::Limits limits, QObject *parent)
    : ServiceEndpoint(parent)
    , m_db(db)
    , m_verifier(verifier)
    , m_limits(limits)
{
}

QCoro::Task<ServiceResponse> FunctionsEndpoint::handle(ServiceRequest request)
{
    const std::expected<Caller, ApiError> caller = m_verifier.tableCaller(request);
    if (!caller)
        co_return caller.error().toResponse().withHeader("WWW-Authenticate", "Bearer");
    if (!caller->isSignedIn())
        co_return FunctionFailure{401, QStringLiteral("Sign in to use this function.")}.toResponse();
    if (request.method != "POST")
        co_return FunctionFailure{405, QStringLiteral("Functions are called with POST.")}.toResponse().withHeader("Allow", "POST");
    const QString name = request.path.mid(QLatin1String(prefix).size() + 1);
    if (name == QLatin1String("analyze-image")) {
        ServiceResponse response = co_await analyzeImage(std::move(request));
        co_return response;
    }
    co_return notFound(name);
}

QCoro::Task<ServiceResponse> FunctionsEndpoint::analyzeImage(ServiceRequest request)
{
    const std::expected<QByteArray, FunctionFailure> bytes = AnalyzeImageFunction::imageBytes(request.body, m_limits);
    if (!bytes)
        co_return bytes.error().toResponse();
    const std::expected<QJsonObject, FunctionFailure> reply = co_await AnalyzeImageFunction::analyzeLocally(*bytes, m_limits);
    if (!reply)
        co_return reply.error().toResponse();
    co_return ServiceResponse::json(*reply);
}
