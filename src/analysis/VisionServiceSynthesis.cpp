// Profile synthesis: the two routes, the edge function's body and the split of a model's reply.
#include "VisionService.h"

#include "BackendClient.h"
#include "Sample.h"
#include "TextTrim.h"
#include "VisionRequests.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString antiPreferencesMarker = QStringLiteral("---ANTI_PREFERENCES---");
const QString scopedProfileMarker = QStringLiteral("---SCOPED_PROFILE:");

QString joinedAndTrimmed(const QStringList &lines)
{
    return lines.join(u'\n').trimmed();
}

// "---SCOPED_PROFILE: cards ---" → "cards"
QString scopedCategory(QString markerLine)
{
    markerLine.remove(scopedProfileMarker);
    markerLine.remove(QStringLiteral("---"));
    return TextTrim::spacesAndTabs(markerLine);
}

// The "scoped_profiles" of an edge answer: an object whose values are all texts, or nothing.
std::optional<QMap<QString, QString>> textTable(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    QMap<QString, QString> table;
    const QJsonObject object = value.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        table.insert(it.key(), it.value().toString());
    }
    return table;
}

} // namespace

QCoro::Task<VisionResult<ProfileSynthesisResult>> VisionService::synthesizeProfile(ProfileSynthesisInput input,
                                                                                    std::optional<QString> apiKey)
{
    if (apiKey && !apiKey->isEmpty())
        return synthesizeWithOpenAI(std::move(input), *apiKey);
    return synthesizeThroughService(std::move(input));
}

QCoro::Task<VisionResult<ProfileSynthesisResult>> VisionService::synthesizeWithOpenAI(ProfileSynthesisInput input,
                                                                                       QString apiKey)
{
    const QJsonObject body = synthesisChatRequest(input);
    const VisionResult<ChatCompletionBody> answer = co_await sendChatCompletion(body, apiKey);
    if (!answer)
        co_return std::unexpected(answer.error());
    const std::expected<QString, VisionFailure> content = chatReplyContent(answer->bytes);
    if (!content)
        co_return std::unexpected(content.error());
    co_return splitSynthesisReply(content->trimmed(), input.ratingsSummary.has_value(),
                                  input.scopedCategories.has_value());
}

QCoro::Task<VisionResult<ChatCompletionBody>> VisionService::sendChatCompletion(QJsonObject body, QString apiKey)
{
    const QPointer<BackendClient> client = m_client;
    const QString userId = VisionRequests::signedInUserId(client);
    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return VisionRequests::postToOpenAI(client, chatCompletionsURL(), json, std::move(apiKey), userId);
}

QCoro::Task<VisionResult<ProfileSynthesisResult>> VisionService::synthesizeThroughService(ProfileSynthesisInput input)
{
    const QPointer<BackendClient> client = m_client;
    const QString userId = VisionRequests::signedInUserId(client);
    const QByteArray body = QJsonDocument(synthesisRequestBody(input)).toJson(QJsonDocument::Compact);
    const QString function = QStringLiteral("synthesize-profile");
    const VisionResult<VisionHttpReply> reply = co_await VisionRequests::postToFunction(client, function, body, userId);
    if (!reply)
        co_return std::unexpected(reply.error());
    // This route reports no status or text: the function's failures are its own business.
    if (!reply->isHttp || !VisionRequests::isSuccess(reply->status))
        co_return visionFailure(VisionError::invalidResponse());
    const std::expected<QString, VisionFailure> content = VisionRequests::contentText(reply->body);
    if (!content)
        co_return std::unexpected(content.error());

    const QJsonObject object = QJsonDocument::fromJson(reply->body).object();
    ProfileSynthesisResult result;
    result.profileText = content->trimmed();
    const QJsonValue anti = object.value(QStringLiteral("anti_preferences"));
    if (anti.isString())
        result.antiPreferences = anti.toString();
    result.scopedProfiles = textTable(object.value(QStringLiteral("scoped_profiles")));
    co_return result;
}

QJsonObject VisionService::synthesisRequestBody(const ProfileSynthesisInput &input)
{
    QJsonArray samples;
    for (const SampleSummary &sample : input.samples)
        samples.append(sample.requestDictionary());
    QJsonObject body{{QStringLiteral("samples"), samples}};
    if (input.ratingsSummary)
        body.insert(QStringLiteral("ratings_summary"), input.ratingsSummary->dictionaryRepresentation());
    if (input.portfolioLines) {
        body.insert(QStringLiteral("portfolio_summary"),
                    QJsonObject{{QStringLiteral("items"), QJsonArray::fromStringList(*input.portfolioLines)}});
    }
    if (input.recentFeedback && !input.recentFeedback->isEmpty()) {
        QJsonArray feedback;
        for (const QJsonObject &entry : *input.recentFeedback)
            feedback.append(entry);
        body.insert(QStringLiteral("feedback"), feedback);
    }
    if (input.scopedCategories && !input.scopedCategories->isEmpty())
        body.insert(QStringLiteral("scoped_categories"), QJsonArray::fromStringList(*input.scopedCategories));
    return body;
}

ProfileSynthesisResult VisionService::splitSynthesisReply(const QString &reply, bool expectAntiPreferences,
                                                          bool expectScopedProfiles)
{
    if (!expectAntiPreferences && !expectScopedProfiles)
        return {reply.trimmed(), std::nullopt, std::nullopt};

    enum class Section { profile, anti, scoped };
    Section section = Section::profile;
    QString category;
    QStringList profileLines;
    QStringList antiLines;
    QMap<QString, QStringList> scopedLines;

    for (const QString &line : reply.split(u'\n')) {
        const QString marker = TextTrim::spacesAndTabs(line);
        if (marker == antiPreferencesMarker) {
            section = Section::anti;
        } else if (marker.startsWith(scopedProfileMarker)) {
            category = scopedCategory(marker);
            if (!category.isEmpty())
                scopedLines.insert(category, {});
            section = Section::scoped;
        } else if (section == Section::anti) {
            antiLines.append(line);
        } else if (section == Section::scoped) {
            if (!category.isEmpty())
                scopedLines[category].append(line);
        } else {
            profileLines.append(line);
        }
    }

    ProfileSynthesisResult result;
    result.profileText = joinedAndTrimmed(profileLines);
    if (!antiLines.isEmpty())
        result.antiPreferences = joinedAndTrimmed(antiLines);
    if (!scopedLines.isEmpty()) {
        QMap<QString, QString> profiles;
        for (auto it = scopedLines.constBegin(); it != scopedLines.constEnd(); ++it) {
            const QString text = joinedAndTrimmed(it.value());
            if (!text.isEmpty())
                profiles.insert(it.key(), text);
        }
        result.scopedProfiles = profiles;
    }
    return result;
}
