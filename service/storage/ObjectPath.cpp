#include "ObjectPath.h"

#include "UuidValue.h"

namespace {

constexpr qsizetype maxNameBytes = 1024;
constexpr qsizetype maxSegmentBytes = 255;

} // namespace

bool ObjectPath::isValidSegment(QStringView segment)
{
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
        return false;
    if (segment.toUtf8().size() > maxSegmentBytes)
        return false;
    for (const QChar c : segment) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

std::optional<QString> ObjectPath::owner() const
{
    if (segments.size() < 2)
        return std::nullopt;
    return UuidValue::normalize(segments.first());
}

std::optional<ObjectPath> ObjectPath::fromEncoded(QByteArrayView encoded)
{
    QByteArray text = encoded.toByteArray();
    while (text.startsWith('/'))
        text.remove(0, 1);
    ObjectPath path;
    // Split first, decode each piece after: an encoded "/" stays inside its piece and is refused.
    for (const QByteArray &piece : text.split('/')) {
        const QByteArray raw = QByteArray::fromPercentEncoding(piece);
        const QString segment = QString::fromUtf8(raw);
        if (segment.toUtf8() != raw || !isValidSegment(segment))
            return std::nullopt;
        path.segments.append(segment);
    }
    if (path.name().toUtf8().size() > maxNameBytes)
        return std::nullopt;
    return path;
}

std::optional<ObjectPath> ObjectPath::fromName(QStringView name)
{
    QStringView rest = name;
    while (rest.startsWith(QLatin1Char('/')))
        rest = rest.sliced(1);
    ObjectPath path;
    for (const QStringView segment : rest.split(QLatin1Char('/'))) {
        if (!isValidSegment(segment))
            return std::nullopt;
        path.segments.append(segment.toString());
    }
    if (path.name().toUtf8().size() > maxNameBytes)
        return std::nullopt;
    return path;
}
