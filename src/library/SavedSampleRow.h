#pragma once

#include "DecodingError.h"
#include "SavedSample.h"

#include <QJsonValue>

#include <expected>
#include <optional>

// A "saves" row read with its design and the design owner's profile embedded.
namespace SavedSampleRow {

// The columns the saves list reads, the design's under "samples" and its owner's under
// "samples.profiles".
QString selectColumns();

// The save the row stands for: name "Untitled" and category "Other" when the design has none,
// savedAt the save's creation, tags from the design's tags text, the screenshot's public URL in
// "screenshots" on `projectURL`. None (no error) when the design is not embedded, which is how
// a deleted or hidden design comes back.
std::expected<std::optional<SavedSample>, DecodingError> decode(const QJsonValue &json, const QUrl &projectURL);

} // namespace SavedSampleRow
