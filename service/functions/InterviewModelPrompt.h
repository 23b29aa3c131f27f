#pragma once

#include "InterviewSummary.h"
#include "InterviewTranscript.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The judgment functions through a model: chat requests that ask for a JSON reply, and the
// reading of that reply. A reply that does not hold what is asked for is none, and the
// templates answer instead.
namespace InterviewModelPrompt {

// "vorla-interview-followup": the answer just given, the earlier ones and the design.
QJsonObject followupRequest(const QString &model, const QJsonObject &body);
// {"followup_text", "should_followup", "model": `model`}.
std::optional<QJsonObject> followupReply(const QString &content, const QString &model);

QJsonObject summaryRequest(const QString &model, const InterviewTranscript &interview);
// The model's summary; critique tags and parts of the critique it leaves out come from `templates`.
std::optional<InterviewSummary> summaryReply(const QString &content, const InterviewSummary &templates);

} // namespace InterviewModelPrompt
