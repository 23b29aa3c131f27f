#pragma once

#include "Caller.h"
#include "FunctionFailure.h"

#include <QJsonObject>

#include <expected>

class ServiceDatabase;

// The design-judgment functions on this computer, from templates.
//   "vorla-interview-followup": {"interview_id", "turn_role", "user_text", "want_audio",
//     "prior_turns", "design_context"} → {"followup_text", "should_followup", "model"}: a
//     question that asks for the reason behind a short answer.
//   "vorla-interview-summarize": {"interview_id"} → {"empty": bool}; writes the summary,
//     insight, coaching line, critique tags and structured critique into the interview row
//     and marks it "completed".
// Both act only on an interview of the caller.
namespace InterviewTemplates {

inline constexpr auto modelName = "vorla-local-templates";

std::expected<QJsonObject, FunctionFailure> followup(ServiceDatabase &db, const Caller &caller, const QJsonObject &body);
std::expected<QJsonObject, FunctionFailure> summarize(ServiceDatabase &db, const Caller &caller, const QJsonObject &body);

} // namespace InterviewTemplates
