#pragma once

#include "ProcedureCall.h"

// Procedures about people: whom to follow, hiding a suggestion, and a design's discussion.
namespace PeopleProcedures {

// "get_follow_suggestions" (result_limit): [{"profile", "reason", "reason_code"}]: public
// profiles the caller neither follows nor hid, most-followed first.
ProcedureResult followSuggestions(const ProcedureCall &call);
// "dismiss_friend_suggestion" (p_hidden_user_id, p_reason): hides a person from the
// caller's suggestions.
ProcedureResult dismissSuggestion(const ProcedureCall &call);
// "fetch_comments" (p_sample_id, result_limit, result_offset): the newest comments of a design
// the caller may see, oldest first, each with its author when the author's profile is one
// the caller may see.
ProcedureResult comments(const ProcedureCall &call);

} // namespace PeopleProcedures
