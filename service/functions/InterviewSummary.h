#pragma once

#include "FunctionFailure.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <expected>

class ServiceDatabase;

// What "vorla-interview-summarize" writes into an interview row, which it then marks "completed".
struct InterviewSummary
{
    QString summaryText;
    QString judgmentInsight;
    QString coachingLine;
    QStringList critiqueTags;
    QJsonObject structuredCritique; // "what_worked", "what_to_change", "what_to_protect"

    std::expected<void, FunctionFailure> save(ServiceDatabase &db, const QString &interviewId) const;
};
