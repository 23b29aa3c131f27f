#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <expected>

// An OpenAI-compatible chat-completions server the design analysis can go to (a hosted one or
// a model server on this computer). The key travels in the Authorization header only: it is
// never logged and never part of an error text.
class ModelForward
{
public:
    struct Endpoint
    {
        QUrl baseUrl;  // ".../v1"; none: everything stays local
        QString key;   // may be empty for a local model server
        QString model = QStringLiteral("gpt-4o");
        std::chrono::seconds timeout{60};

        bool isConfigured() const { return baseUrl.isValid() && !baseUrl.isEmpty(); }
    };

    // The app's own extraction request: the same prompt and reply schema, the picture as a
    // data: URL of its type.
    static QJsonObject visionRequest(const QString &model, const QByteArray &imageBytes);
    // One of the app's prompts ("extraction.txt", "synthesis-system.txt").
    static QString prompt(const QString &name);
    // A chat-completions body of a system and a user message.
    static QJsonObject chatRequest(const QString &model, const QString &system, const QString &user, int maxTokens);
    // choices[0].message.content of the answer, or why there is none (no server text in it).
    static QCoro::Task<std::expected<QString, QString>> complete(Endpoint endpoint, QJsonObject body);
    // Accepts a reply as design tokens when it is a JSON object with a colour list.
    static bool looksLikeTokens(const QString &content);
};
