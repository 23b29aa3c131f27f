#pragma once

#include "ProcedureCall.h"

// The discover feed's procedures. Both answer public designs in the discover row shape;
// neither shows a signed-in caller their own designs.
namespace FeedProcedures {

// "get_for_you_feed_v2" (result_limit, result_offset, refresh_token): [{"sample": design}],
// newest first, the more saved and rated first among designs of the same moment.
ProcedureResult forYou(const ProcedureCall &call);
// "get_trending_samples" (result_limit, result_offset): [design], the most saved and rated
// first, newest first among equals.
ProcedureResult trending(const ProcedureCall &call);

} // namespace FeedProcedures
