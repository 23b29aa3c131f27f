#pragma once

#include "DesignTokens.h"
#include "ExtractionResult.h"
#include "ProfileSynthesisInput.h"
#include "ProfileSynthesisResult.h"
#include "VisionFailure.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

class BackendClient;

// A request body made off the GUI thread. (A task of std::expected<QByteArray, …> does not
// compile with QCoro 0.8 and g++ 12 in debug builds.)
struct EncodedRequestBody
{
    QByteArray json;
};

// The body of a chat-completions answer, as received.
struct ChatCompletionBody
{
    QByteArray bytes;
};

// Asks AI models about designs: design tokens from a screenshot, and the written profile from
// what the user collected and rated. Two routes each: the backend's edge functions
// ("analyze-image", "synthesize-profile") with the session's token, or OpenAI's chat
// completions with the user's own key. Every caller makes its own instance for one operation.
//
// The key and the session token go into the Authorization header only; they never reach a log
// line, an error text or analytics. Nothing of a request body is logged. An answer that arrives
// after the signed-in account changed fails with a cancellation and is not used.
class VisionService
{
public:
    explicit VisionService(BackendClient *client, QUrl openAIBaseURL = defaultOpenAIBaseURL());

    BackendClient *client() const;
    // ServiceEndpoints::current().openAIBaseURL: "https://api.openai.com/v1" unless overridden.
    static QUrl defaultOpenAIBaseURL();

    // MARK: Design-token extraction

    // The service route: the PNG to "analyze-image", authorised with the signed-in session.
    QCoro::Task<VisionResult<ExtractionResult>> analyzeScreenshot(QImage image);
    // The own-key route: the PNG and the extraction prompt to OpenAI ("gpt-4o").
    QCoro::Task<VisionResult<DesignTokens>> analyzeScreenshotWithOpenAI(QImage image, QString apiKey);
    // The route rule of every extraction: the own-key route when the key store holds a
    // non-empty OpenAI key (read now), the service route otherwise. On success it records
    // "extraction_completed" with `analyticsProperties` and "has_byok".
    QCoro::Task<VisionResult<DesignTokens>> extractDesignTokens(QImage image, QVariantMap analyticsProperties = {});
    // The route rule with a key already read: the own-key route for a non-empty key, the
    // service route otherwise. Records nothing.
    QCoro::Task<VisionResult<DesignTokens>> extractByRoute(QImage image, std::optional<QString> apiKey);

    // The reply text of a model as design tokens: code fences removed, refused unless it has a
    // colour, a font size or a typography part; rawAnalysis is the reply as received.
    static std::expected<DesignTokens, VisionError> decodeAnalysis(const QString &reply);
    // {"model": "gpt-4o", "messages": [the prompt and the PNG as a data: URL], "max_tokens":
    // 4000, "response_format": {"type": "json_object"}}
    static QJsonObject extractionRequestBody(const QString &base64Png);
    static QString extractionPrompt();
    // choices[0].message.content of a chat-completions answer.
    static std::expected<QString, VisionFailure> chatReplyContent(const QByteArray &body);

    // The PNG of `image` as standard Base64 (padded, no line breaks); none for an image that
    // yields no PNG. CPU-heavy: callers on the GUI thread use the *RequestBody tasks below.
    static std::optional<QByteArray> pngBase64(const QImage &image);
    // The request bodies of both extraction routes, made on the thread pool. A null image, or
    // one that yields no PNG, fails with imageEncodingFailed.
    static QCoro::Task<VisionResult<EncodedRequestBody>> serviceRequestBody(QImage image);
    static QCoro::Task<VisionResult<EncodedRequestBody>> openAIRequestBody(QImage image);

    // MARK: Profile synthesis

    // With a non-empty key through OpenAI ("gpt-4o-mini"), otherwise through "synthesize-profile".
    QCoro::Task<VisionResult<ProfileSynthesisResult>> synthesizeProfile(ProfileSynthesisInput input,
                                                                         std::optional<QString> apiKey);
    // POST to OpenAI's chat completions with the key; the answer's body when its status is 2xx.
    QCoro::Task<VisionResult<ChatCompletionBody>> sendChatCompletion(QJsonObject body, QString apiKey);

    // The body of the "synthesize-profile" edge function.
    static QJsonObject synthesisRequestBody(const ProfileSynthesisInput &input);
    // The chat-completions body of the own-key route: a system and a user message.
    static QJsonObject synthesisChatRequest(const ProfileSynthesisInput &input);
    // A trimmed reply split at the "---ANTI_PREFERENCES---" and "---SCOPED_PROFILE:<c>---" lines.
    static ProfileSynthesisResult splitSynthesisReply(const QString &reply, bool expectAntiPreferences,
                                                      bool expectScopedProfiles);

private:
    QCoro::Task<VisionResult<ProfileSynthesisResult>> synthesizeWithOpenAI(ProfileSynthesisInput input,
                                                                            QString apiKey);
    QCoro::Task<VisionResult<ProfileSynthesisResult>> synthesizeThroughService(ProfileSynthesisInput input);
    QUrl chatCompletionsURL() const;

    QPointer<BackendClient> m_client;
    QUrl m_openAIBaseURL;
};
