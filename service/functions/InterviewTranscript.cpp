#include "InterviewTranscript.h"

#include "ServiceDatabase.h"
#include "UuidValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

std::expected<InterviewTranscript, FunctionFailure> InterviewTranscript::load(ServiceDatabase &db, const Caller &caller,
                                                                             const QJsonObject &body)
{
    const std::optional<QString> id = UuidValue::normalize(body.value(QStringLiteral("interview_id")).toString());
    if (!id)
        return std::unexpected(FunctionFailure{400, QStringLiteral("interview_id must be the id of an interview.")});
    QSqlQuery query = db.prepare(QStringLiteral("SELECT user_id, verdict, verdict_note, image_metadata FROM vorla_interviews WHERE id = ?"),
                                 {*id});
    if (!query.exec() || !query.next() || query.value(0).toString() != caller.userId)
        return std::unexpected(FunctionFailure{404, QStringLiteral("No interview of yours has this id.")});
    const QJsonObject metadata = QJsonDocument::fromJson(query.value(3).toString().toUtf8()).object();
    InterviewTranscript transcript{*id, query.value(1).toString(), query.value(2).toString(),
                                   metadata.value(QStringLiteral("name")).toString(), {}, {}, {}};
    QSqlQuery turns = db.prepare(QStringLiteral("SELECT turn_role, user_text, evidence_regions FROM vorla_interview_turns "
                                                "WHERE interview_id = ? ORDER BY turn_index"),
                                 {*id});
    if (turns.exec()) {
        while (turns.next()) {
            const QString role = turns.value(0).toString();
            const QString text = turns.value(1).toString().trimmed();
            if (role == QLatin1String("followup")) {
                transcript.followupAnswers.append(text);
                continue;
            }
            if (role == QLatin1String("verdict") || text.isEmpty())
                continue;
            transcript.answers.insert(role, text);
            if (!QJsonDocument::fromJson(turns.value(2).toString().toUtf8()).array().isEmpty())
                transcript.pinnedAnswers.insert(role);
        }
    }
    return transcript;
}

QString InterviewTranscript::verdictLabel() const
{
    static const QMap<QString, QString> labels{{QStringLiteral("ship_it"), QStringLiteral("Ship it")},
                                               {QStringLiteral("ship_with_tweaks"), QStringLiteral("Ship with tweaks")},
                                               {QStringLiteral("needs_work"), QStringLiteral("Needs work")},
                                               {QStringLiteral("wouldnt_ship"), QStringLiteral("Wouldn’t ship")}};
    return labels.value(verdict);
}
