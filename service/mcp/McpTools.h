#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <expected>

class ServiceDatabase;

// The tools the MCP endpoint offers a coding agent, over the signed-in person's own data:
// their design profile, their designs and saves, one design's tokens, one reference with their
// own notes on it, feedback that the profile engine reads, and one of their design judgments.
// Every answer is bounded in size.
class McpTools
{
public:
    struct Call
    {
        QString userId;
        QJsonObject arguments; // already checked against the tool's input schema
    };
    // A tool's structured answer, or what went wrong for the agent to read.
    using Result = std::expected<QJsonObject, QString>;

    static constexpr qsizetype maxTextLength = 20'000;
    static constexpr int maxPageSize = 50;
    static constexpr int maxReferenceNotes = 100;

    McpTools(ServiceDatabase &db, QUrl baseUrl);

    // [{"name", "title", "description", "inputSchema"}] as `tools/list` answers.
    static QJsonArray definitions();
    static QJsonObject inputSchema(const QString &tool);
    static bool exists(const QString &tool);

    Result call(const QString &tool, const Call &call) const;

private:
    Result designProfile(const Call &call) const;
    Result searchDesigns(const Call &call) const;
    Result design(const Call &call) const;
    Result motionReference(const Call &call) const;
    QJsonArray ownNotes(const QString &userId, const QString &designId) const;
    Result recordFeedback(const Call &call) const;
    // One of the caller's judgments; its summary and its responses only as far as the caller
    // shares them with AI tools.
    Result interview(const Call &call) const;
    QString imageUrl(const QString &screenshotPath) const;
    QString motionUrl(const QString &designId, const QString &kind) const;

    ServiceDatabase &m_db;
    QUrl m_baseUrl;
};
