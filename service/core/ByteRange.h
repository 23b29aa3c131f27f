#pragma once

#include <QByteArray>

#include <optional>
#include <utility>

// The one range of a "Range" request header that a file of `size` bytes can give: "bytes=a-b",
// "bytes=a-" or "bytes=-n", as the first and last byte; nothing for several ranges or one that
// lies outside the file.
namespace ByteRange {

std::optional<std::pair<qint64, qint64>> parse(const QByteArray &header, qint64 size);

} // namespace ByteRange
