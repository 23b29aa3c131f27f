#include "VisionRequests.h"

#include "AuthClient.h"
#include "BackendClient.h"
#include "VisionService.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace VisionRequests {

QString signedInUserId(const QPointer<BackendClient> &client)
{
    if (!client)
        return {};
    const std::optional<AuthUser> user = client->auth()->currentUser();
    return user ? user->id : QString();
}

bool sameAccount(const QPointer<BackendClient> &client, const QString &userId)
{
    return client && signedInUserId(client) == userId;
}

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

VisionError apiError(const VisionHttpReply &reply, const QString &secret)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(reply.body);
    if (decoder.hasError())
        text.clear();
    if (!secret.isEmpty())
        text.replace(secret, QStringLiteral("…"));
    return VisionError::apiError(reply.status, text);
}

Result<QString> contentText(const QByteArray &body)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(VisionFailure(DecodingError::notJson));
    const QJsonValue content = document.object().value(QStringLiteral("content"));
    if (!document.isObject() || !content.isString())
        return std::unexpected(VisionFailure(VisionError::invalidResponse()));
    return content.toString();
}

QCoro::Task<Result<VisionHttpReply>> postToFunction(QPointer<BackendClient> client, QString function,
                                                    QByteArray body, QString userId)
{
    if (!client)
        co_return visionFailure(BackendError::make(BackendErrorKind::NotSignedIn));
    const std::optional<QString> bearerToken = co_await client->auth()->accessToken();
    if (!sameAccount(client, userId))
        co_return visionFailure(CancellationError{});
    const QString token = bearerToken.value_or(QString());
    if (token.isEmpty())
        co_return visionFailure(BackendError::make(BackendErrorKind::NotSignedIn));

    const QUrl url = client->transport()->urlFor(QStringLiteral("/functions/v1/") + function);
    // The functions gateway wants the project's public key beside the user's token.
    const VisionTransport::Headers headers{{"apikey", client->transport()->anonKey().toUtf8()}};
    const QByteArray bearer = token.toUtf8();
    const VisionHttpResult reply = co_await VisionTransport::postJson(url, bearer, body, headers);
    if (!sameAccount(client, userId))
        co_return visionFailure(CancellationError{});
    if (!reply)
        co_return visionFailure(reply.error());
    VisionHttpReply answer = *reply;
    if (!isSuccess(answer.status)) // its text may reach an error message: never the token
        answer.body.replace(token.toUtf8(), QByteArrayLiteral("…"));
    co_return answer;
}

QCoro::Task<Result<ChatCompletionBody>> postToOpenAI(QPointer<BackendClient> client, QUrl url, QByteArray body,
                                                     QString apiKey, QString userId)
{
    const QByteArray bearer = apiKey.toUtf8();
    const VisionHttpResult reply = co_await VisionTransport::postJson(url, bearer, body);
    if (!sameAccount(client, userId))
        co_return visionFailure(CancellationError{});
    if (!reply)
        co_return visionFailure(reply.error());
    if (!reply->isHttp || !isSuccess(reply->status))
        co_return visionFailure(apiError(*reply, apiKey));
    co_return ChatCompletionBody{reply->body};
}

} // namespace VisionRequests
