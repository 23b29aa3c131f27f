#include "ByteRange.h"

#include <algorithm>

namespace ByteRange {

std::optional<std::pair<qint64, qint64>> parse(const QByteArray &header, qint64 size)
{
    if (!header.startsWith("bytes=") || header.contains(','))
        return std::nullopt;
    const QByteArray bounds = header.mid(6).trimmed();
    const qsizetype dash = bounds.indexOf('-');
    if (dash < 0)
        return std::nullopt;
    bool okFirst = false, okLast = false;
    const QByteArray first = bounds.left(dash), last = bounds.mid(dash + 1);
    if (first.isEmpty()) {
        const qint64 suffix = last.toLongLong(&okLast);
        if (!okLast || suffix <= 0 || size == 0)
            return std::nullopt;
        return std::pair{std::max<qint64>(0, size - suffix), size - 1};
    }
    const qint64 from = first.toLongLong(&okFirst);
    const qint64 to = last.isEmpty() ? size - 1 : std::min(last.toLongLong(&okLast), size - 1);
    if (!okFirst || (!last.isEmpty() && !okLast) || from < 0 || from >= size || to < from)
        return std::nullopt;
    return std::pair{from, to};
}

} // namespace ByteRange
