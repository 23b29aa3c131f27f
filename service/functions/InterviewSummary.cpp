#include "InterviewSummary.h"

#include "ServiceDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

std::expected<void, FunctionFailure> InterviewSummary::save(ServiceDatabase &db, const QString &interviewId) const
{
    const qint64 now = db.nowMicros();
    QSqlQuery update = db.prepare(
        QStringLiteral("UPDATE vorla_interviews SET status = 'completed', completed_at = ?, summary_text = ?, judgment_insight = ?,"
                       " coaching_line = ?, critique_tags = ?, structured_critique = ?, updated_at = ? WHERE id = ?"),
        {now, summaryText, judgmentInsight, coachingLine,
         QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(critiqueTags)).toJson(QJsonDocument::Compact)),
         QString::fromUtf8(QJsonDocument(structuredCritique).toJson(QJsonDocument::Compact)), now, interviewId});
    if (!update.exec())
        return std::unexpected(FunctionFailure{500, QStringLiteral("The summary could not be saved.")});
    return {};
}
