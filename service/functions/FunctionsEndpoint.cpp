#include "FunctionsEndpoint.h"

#include "InterviewModelPrompt.h"
#include "InterviewTemplates.h"
#include "ProfileModelPrompt.h"
#include "ProfileTemplates.h"
#include "TokenVerifier.h"

#include <QJsonDocument>

namespace {

ServiceResponse notFound(const QString &name)
{
    return FunctionFailure{404, QStringLiteral("No function is named “%1”.").arg(name.left(80))}.toResponse();
}

std::expected<QJsonObject, FunctionFailure> argumentsOf(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::unexpected(FunctionFailure{400, QStringLiteral("Send the arguments as a JSON object.")});
    return document.object();
}

// The arguments of a judgment function and the caller's interview they name.
using InterviewCall = std::pair<QJsonObject, InterviewTranscript>;

std::expected<InterviewCall, FunctionFailure> interviewCall(ServiceDatabase &db, const Caller &caller, const QByteArray &body)
{
    std::expected<QJsonObject, FunctionFailure> arguments = argumentsOf(body);
    if (!arguments)
        return std::unexpected(arguments.error());
    std::expected<InterviewTranscript, FunctionFailure> interview = InterviewTranscript::load(db, caller, *arguments);
    if (!interview)
        return std::unexpected(interview.error());
    return InterviewCall{std::move(*arguments), std::move(*interview)};
}

} // namespace

FunctionsEndpoint::FunctionsEndpoint(ServiceDatabase &db, const TokenVerifier &verifier,
                                     AnalyzeImageFunction::Limits limits, ModelForward::Endpoint model, QObject *parent)
    : ServiceEndpoint(parent)
    , m_db(db)
    , m_verifier(verifier)
    , m_limits(limits)
    , m_model(std::move(model))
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
    if (name == QLatin1String("synthesize-profile")) {
        ServiceResponse response = co_await synthesizeProfile(std::move(request));
        co_return response;
    }
    if (name == QLatin1String("vorla-interview-followup")) {
        ServiceResponse response = co_await interviewFollowup(std::move(request), *caller);
        co_return response;
    }
    if (name == QLatin1String("vorla-interview-summarize")) {
        ServiceResponse response = co_await interviewSummary(std::move(request), *caller);
        co_return response;
    }
    co_return notFound(name);
}

QCoro::Task<ServiceResponse> FunctionsEndpoint::analyzeImage(ServiceRequest request)
{
    const std::expected<QByteArray, FunctionFailure> bytes = AnalyzeImageFunction::imageBytes(request.body, m_limits);
    if (!bytes)
        co_return bytes.error().toResponse();
    // The local analysis first: it also proves the picture readable before anything leaves.
    const std::expected<QJsonObject, FunctionFailure> local = co_await AnalyzeImageFunction::analyzeLocally(*bytes, m_limits);
    if (!local)
        co_return local.error().toResponse();
    const ModelForward::Endpoint model = m_model;
    if (!model.isConfigured())
        co_return ServiceResponse::json(*local);
    const QJsonObject body = ModelForward::visionRequest(model.model, *bytes);
    const std::expected<QString, QString> content = co_await ModelForward::complete(model, body);
    if (content && ModelForward::looksLikeTokens(*content))
        co_return ServiceResponse::json(QJsonObject{{QStringLiteral("content"), *content}, {QStringLiteral("source"), QStringLiteral("model")}});
    QJsonObject fallback = *local;
    fallback.insert(QStringLiteral("note"),
                    QStringLiteral("The model could not analyse this picture (%1); these tokens come from the local analysis.")
                        .arg(content ? QStringLiteral("its answer held no design tokens") : content.error()));
    co_return ServiceResponse::json(fallback);
}

QCoro::Task<ServiceResponse> FunctionsEndpoint::synthesizeProfile(ServiceRequest request)
{
    const std::expected<QJsonObject, FunctionFailure> arguments = argumentsOf(request.body);
    if (!arguments)
        co_return arguments.error().toResponse();
    const std::expected<QJsonObject, FunctionFailure> local = ProfileTemplates::synthesize(*arguments);
    if (!local)
        co_return local.error().toResponse();
    const ModelForward::Endpoint model = m_model;
    if (!model.isConfigured())
        co_return ServiceResponse::json(*local);
    const QJsonObject chat = ModelForward::chatRequest(model.model, ModelForward::prompt(QStringLiteral("synthesis-system.txt")),
                                                       ProfileModelPrompt::userText(*arguments), 1000);
    const std::expected<QString, QString> content = co_await ModelForward::complete(model, chat);
    if (content && !content->trimmed().isEmpty())
        co_return ServiceResponse::json(ProfileModelPrompt::reply(*content, *arguments));
    QJsonObject fallback = *local;
    fallback.insert(QStringLiteral("note"), QStringLiteral("The model could not write the profile (%1); this one comes from templates.")
                                                .arg(content ? QStringLiteral("its answer was empty") : content.error()));
    co_return ServiceResponse::json(fallback);
}

QCoro::Task<ServiceResponse> FunctionsEndpoint::interviewFollowup(ServiceRequest request, Caller caller)
{
    const std::expected<InterviewCall, FunctionFailure> call = interviewCall(m_db, caller, request.body);
    if (!call)
        co_return call.error().toResponse();
    // The interview is read only to know that it is the caller's.
    const QJsonObject &arguments = call->first;
    const ModelForward::Endpoint model = m_model;
    if (!model.isConfigured())
        co_return ServiceResponse::json(InterviewTemplates::followup(arguments));
    const QJsonObject chat = InterviewModelPrompt::followupRequest(model.model, arguments);
    const std::expected<QString, QString> content = co_await ModelForward::complete(model, chat);
    const std::optional<QJsonObject> reply
        = content ? InterviewModelPrompt::followupReply(*content, model.model) : std::optional<QJsonObject>();
    if (reply)
        co_return ServiceResponse::json(*reply);
    QJsonObject fallback = InterviewTemplates::followup(arguments);
    fallback.insert(QStringLiteral("note"), QStringLiteral("The model could not ask the follow-up (%1); this one comes from templates.")
                                                .arg(content ? QStringLiteral("its answer could not be read") : content.error()));
    co_return ServiceResponse::json(fallback);
}

QCoro::Task<ServiceResponse> FunctionsEndpoint::interviewSummary(ServiceRequest request, Caller caller)
{
    const std::expected<InterviewCall, FunctionFailure> call = interviewCall(m_db, caller, request.body);
    if (!call)
        co_return call.error().toResponse();
    const InterviewTranscript &interview = call->second;
    if (interview.answers.isEmpty())
        co_return ServiceResponse::json(QJsonObject{{QStringLiteral("empty"), true}});
    InterviewSummary summary = InterviewTemplates::summary(interview);
    QJsonObject answer{{QStringLiteral("empty"), false}};
    const ModelForward::Endpoint model = m_model;
    if (model.isConfigured()) {
        const QJsonObject chat = InterviewModelPrompt::summaryRequest(model.model, interview);
        const std::expected<QString, QString> content = co_await ModelForward::complete(model, chat);
        const std::optional<InterviewSummary> written
            = content ? InterviewModelPrompt::summaryReply(*content, summary) : std::optional<InterviewSummary>();
        if (written)
            summary = *written;
        else
            answer.insert(QStringLiteral("note"), QStringLiteral("The model could not write the summary (%1); this one comes from templates.")
                                                      .arg(content ? QStringLiteral("its answer could not be read") : content.error()));
    }
    const std::expected<void, FunctionFailure> saved = summary.save(m_db, interview.id);
    if (!saved)
        co_return saved.error().toResponse();
    co_return ServiceResponse::json(answer);
}
