#include "ModelForward.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QCoroSignal>

#include <memory>

namespace {

QByteArray mimeTypeOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG"))
        return "image/png";
    if (bytes.startsWith("\xff\xd8"))
        return "image/jpeg";
    if (bytes.startsWith("GIF8"))
        return "image/gif";
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return "image/webp";
    return "image/png";
}

QUrl completionsUrl(QUrl base)
{
    QString path = base.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    base.setPath(path + QStringLiteral("/chat/completions"));
    return base;
}

} // namespace

QString ModelForward::prompt(const QString &name)
{
    QFile file(QStringLiteral(":/vorla/service/prompts/") + name);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

QJsonObject ModelForward::chatRequest(const QString &model, const QString &system, const QString &user, int maxTokens)
{
    const QJsonObject systemMessage{{QStringLiteral("role"), QStringLiteral("system")}, {QStringLiteral("content"), system}};
    const QJsonObject userMessage{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), user}};
    return {{QStringLiteral("model"), model},
            {QStringLiteral("messages"), QJsonArray{systemMessage, userMessage}},
            {QStringLiteral("max_tokens"), maxTokens}};
}

QJsonObject ModelForward::visionRequest(const QString &model, const QByteArray &imageBytes)
{
    const QString url = QStringLiteral("data:") + QString::fromLatin1(mimeTypeOf(imageBytes)) + QStringLiteral(";base64,")
                        + QString::fromLatin1(imageBytes.toBase64());
    const QJsonObject text{{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), prompt(QStringLiteral("extraction.txt"))}};
    const QJsonObject image{{QStringLiteral("type"), QStringLiteral("image_url")},
                            {QStringLiteral("image_url"), QJsonObject{{QStringLiteral("url"), url}}}};
    const QJsonObject message{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), QJsonArray{text, image}}};
    return {{QStringLiteral("model"), model},
            {QStringLiteral("messages"), QJsonArray{message}},
            {QStringLiteral("max_tokens"), 4000},
            {QStringLiteral("response_format"), QJsonObject{{QStringLiteral("type"), QStringLiteral("json_object")}}}};
}

QCoro::Task<std::expected<QString, QString>> ModelForward::complete(Endpoint endpoint, QJsonObject body)
{
    // Let go of later: the reply that resumes this coroutine is the manager's child.
    const auto later = [](QObject *object) { object->deleteLater(); };
    const std::unique_ptr<QNetworkAccessManager, decltype(later)> network(new QNetworkAccessManager, later);
    QNetworkRequest request(completionsUrl(endpoint.baseUrl));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!endpoint.key.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + endpoint.key.toUtf8());
    request.setTransferTimeout(int(std::chrono::milliseconds(endpoint.timeout).count()));
    QNetworkReply *reply = network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    co_await qCoro(reply, &QNetworkReply::finished);
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError && status == 0)
        co_return std::unexpected(QStringLiteral("the model server could not be reached"));
    if (status < 200 || status > 299)
        co_return std::unexpected(QStringLiteral("the model server answered %1").arg(status));
    const QJsonValue content
        = QJsonDocument::fromJson(reply->readAll())["choices"][0]["message"]["content"];
    if (!content.isString())
        co_return std::unexpected(QStringLiteral("the model's answer could not be read"));
    co_return content.toString();
}

bool ModelForward::looksLikeTokens(const QString &content)
{
    QString cleaned = content;
    cleaned.remove(QStringLiteral("```json"));
    cleaned.remove(QStringLiteral("```"));
    const QJsonDocument document = QJsonDocument::fromJson(cleaned.trimmed().toUtf8());
    return document.isObject() && !document.object().value(QStringLiteral("colors")).toArray().isEmpty();
}
