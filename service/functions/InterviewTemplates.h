#pragma once

#include "InterviewSummary.h"
#include "InterviewTranscript.h"

#include <QJsonObject>

// The design-judgment functions on this computer, from templates (and the fallback when a
// configured model does not answer):
//   "vorla-interview-followup": {"interview_id", "turn_role", "user_text", "want_audio",
//     "prior_turns", "design_context"} → {"followup_text", "should_followup", "model"}: a
//     question that asks for the reason behind a short answer.
//   "vorla-interview-summarize": the summary, insight, coaching line, critique tags and
//     structured critique of an interview's answers.
namespace InterviewTemplates {

inline constexpr auto modelName = "vorla-local-templates";

QJsonObject followup(const QJsonObject &body);
InterviewSummary summary(const InterviewTranscript &interview);

} // namespace InterviewTemplates
