#pragma once

#include <QJsonValue>
#include <QStringList>

// A design's tags as the "samples" columns hold them: a JSON list of texts, a text holding
// such a list, or comma-separated text. Entries are trimmed of spaces and tabs (line breaks
// stay), empty ones dropped, and later repeats dropped comparing lower-cased: "a, B,a , b" →
// ["a", "B"]. Any other JSON value gives an empty list.
namespace FlexibleTags {

QStringList decode(const QJsonValue &value);

} // namespace FlexibleTags
