#include "VisionService.h"

#include "Analytics.h"
#include "BackendClient.h"
#include "KeychainStore.h"
#include "ServiceEndpoints.h"
#include "VisionRequests.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtConcurrent>

namespace {

using VisionRequests::sameAccount;
using VisionRequests::signedInUserId;

QJsonObject serviceBody(const QByteArray &base64Png)
{
    return {{QStringLiteral("base64_image"), QString::fromLatin1(base64Png)}};
}

// PNG, Base64 and the JSON around it, all on the thread pool: a 5K screenshot takes far
// longer than a frame.
QCoro::Task<VisionResult<EncodedRequestBody>> encodeOffThread(QImage image, bool forOpenAI)
{
    QFuture<std::optional<QByteArray>> encoding = QtConcurrent::run([image, forOpenAI]() -> std::optional<QByteArray> {
        const std::optional<QByteArray> base64 = VisionService::pngBase64(image);
        if (!base64)
            return std::nullopt;
        const QJsonObject body = forOpenAI ? VisionService::extractionRequestBody(QString::fromLatin1(*base64))
                                           : serviceBody(*base64);
        return QJsonDocument(body).toJson(QJsonDocument::Compact);
    });
    const std::optional<QByteArray> json = co_await encoding;
    if (!json)
        co_return visionFailure(VisionError::imageEncodingFailed());
    co_return EncodedRequestBody{*json};
}

// The request body, once the image is encoded, for the account that was signed in before.
QCoro::Task<VisionResult<EncodedRequestBody>> encodeForAccount(QImage image, bool forOpenAI,
                                                              QPointer<BackendClient> client, QString userId)
{
    const VisionResult<EncodedRequestBody> body = co_await encodeOffThread(std::move(image), forOpenAI);
    if (body && !sameAccount(client, userId))
        co_return visionFailure(CancellationError{});
    VisionResult<EncodedRequestBody> outcome = body;
    co_return outcome;
}

} // namespace

VisionService::VisionService(BackendClient *client, QUrl openAIBaseURL)
    : m_client(client)
    , m_openAIBaseURL(std::move(openAIBaseURL))
{
}

BackendClient *VisionService::client() const
{
    return m_client;
}

QUrl VisionService::defaultOpenAIBaseURL()
{
    return ServiceEndpoints::current().openAIBaseURL;
}

QUrl VisionService::chatCompletionsURL() const
{
    QUrl url = m_openAIBaseURL;
    QString path = url.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + QStringLiteral("/chat/completions"));
    return url;
}

// MARK: PNG encoding

std::optional<QByteArray> VisionService::pngBase64(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || png.isEmpty())
        return std::nullopt;
    return png.toBase64();
}

QCoro::Task<VisionResult<EncodedRequestBody>> VisionService::serviceRequestBody(QImage image)
{
    return encodeOffThread(std::move(image), false);
}

QCoro::Task<VisionResult<EncodedRequestBody>> VisionService::openAIRequestBody(QImage image)
{
    return encodeOffThread(std::move(image), true);
}

// MARK: Extraction routes

QCoro::Task<VisionResult<ExtractionResult>> VisionService::analyzeScreenshot(QImage image)
{
    const QPointer<BackendClient> client = m_client;
    const QString userId = signedInUserId(client);
    const VisionResult<EncodedRequestBody> body = co_await encodeForAccount(std::move(image), false, client, userId);
    if (!body)
        co_return std::unexpected(body.error());

    const QString function = QStringLiteral("analyze-image");
    const VisionResult<VisionHttpReply> reply
        = co_await VisionRequests::postToFunction(client, function, body->json, userId);
    if (!reply)
        co_return std::unexpected(reply.error());
    if (!reply->isHttp)
        co_return visionFailure(VisionError::invalidResponse());
    if (!VisionRequests::isSuccess(reply->status))
        co_return visionFailure(VisionRequests::apiError(*reply, {}));

    const std::expected<QString, VisionFailure> content = VisionRequests::contentText(reply->body);
    if (!content)
        co_return std::unexpected(content.error());
    const std::expected<DesignTokens, VisionError> tokens = decodeAnalysis(*content);
    if (!tokens)
        co_return visionFailure(tokens.error());
    co_return ExtractionResult{*tokens};
}

QCoro::Task<VisionResult<DesignTokens>> VisionService::analyzeScreenshotWithOpenAI(QImage image, QString apiKey)
{
    const QPointer<BackendClient> client = m_client;
    const QString userId = signedInUserId(client);
    const VisionResult<EncodedRequestBody> body = co_await encodeForAccount(std::move(image), true, client, userId);
    if (!body)
        co_return std::unexpected(body.error());

    const QUrl url = chatCompletionsURL();
    const VisionResult<ChatCompletionBody> answer
        = co_await VisionRequests::postToOpenAI(client, url, body->json, apiKey, userId);
    if (!answer)
        co_return std::unexpected(answer.error());
    const std::expected<QString, VisionFailure> content = chatReplyContent(answer->bytes);
    if (!content)
        co_return std::unexpected(content.error());
    const std::expected<DesignTokens, VisionError> tokens = decodeAnalysis(*content);
    if (!tokens)
        co_return visionFailure(tokens.error());
    co_return *tokens;
}

QCoro::Task<VisionResult<DesignTokens>> VisionService::extractDesignTokens(QImage image, QVariantMap analyticsProperties)
{
    const QPointer<BackendClient> client = m_client;
    const QUrl openAIBaseURL = m_openAIBaseURL;
    const QString userId = signedInUserId(client);
    const std::optional<QString> storedKey = co_await KeychainStore::shared().loadOpenAIKey();
    if (!sameAccount(client, userId))
        co_return visionFailure(CancellationError{});
    const bool hasByok = storedKey && !storedKey->isEmpty();

    // A service of its own: the caller's instance may be gone once the key is read.
    VisionService service(client, openAIBaseURL);
    const VisionResult<DesignTokens> tokens = co_await service.extractByRoute(std::move(image), storedKey);
    if (tokens) {
        analyticsProperties.insert(QStringLiteral("has_byok"), hasByok);
        Analytics::track(AnalyticsEvent::extractionCompleted, analyticsProperties);
    }
    co_return tokens;
}

QCoro::Task<VisionResult<DesignTokens>> VisionService::extractByRoute(QImage image, std::optional<QString> apiKey)
{
    if (apiKey && !apiKey->isEmpty()) {
        const QString key = *apiKey;
        VisionResult<DesignTokens> extracted = co_await analyzeScreenshotWithOpenAI(std::move(image), key);
        co_return extracted;
    }
    const VisionResult<ExtractionResult> extracted = co_await analyzeScreenshot(std::move(image));
    if (!extracted)
        co_return std::unexpected(extracted.error());
    co_return extracted->tokens;
}

// MARK: Request bodies and replies

QJsonObject VisionService::extractionRequestBody(const QString &base64Png)
{
    const QJsonObject textPart{{QStringLiteral("type"), QStringLiteral("text")},
                               {QStringLiteral("text"), extractionPrompt()}};
    const QJsonObject imagePart{
        {QStringLiteral("type"), QStringLiteral("image_url")},
        {QStringLiteral("image_url"), QJsonObject{{QStringLiteral("url"), QStringLiteral("data:image/png;base64,") + base64Png}}}};
    const QJsonObject message{{QStringLiteral("role"), QStringLiteral("user")},
                              {QStringLiteral("content"), QJsonArray{textPart, imagePart}}};
    return {{QStringLiteral("model"), QStringLiteral("gpt-4o")},
            {QStringLiteral("messages"), QJsonArray{message}},
            {QStringLiteral("max_tokens"), 4000},
            {QStringLiteral("response_format"), QJsonObject{{QStringLiteral("type"), QStringLiteral("json_object")}}}};
}

std::expected<QString, VisionFailure> VisionService::chatReplyContent(const QByteArray &body)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(VisionFailure(DecodingError::notJson));
    const QJsonArray choices = document.object().value(QStringLiteral("choices")).toArray();
    const QJsonValue content = choices.at(0).toObject().value(QStringLiteral("message")).toObject().value(
        QStringLiteral("content"));
    if (!content.isString())
        return std::unexpected(VisionFailure(VisionError::invalidResponse()));
    return content.toString();
}
