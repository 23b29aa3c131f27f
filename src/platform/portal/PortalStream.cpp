#include "PortalStream.h"

#include <QDBusMetaType>

#include <optional>

namespace {

// A pair of integers, "(ii)", inside a property's variant.
std::optional<std::pair<int, int>> pairOf(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return std::nullopt;
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentType() != QDBusArgument::StructureType)
        return std::nullopt;
    int first = 0;
    int second = 0;
    argument.beginStructure();
    argument >> first >> second;
    argument.endStructure();
    return std::pair{first, second};
}

} // namespace

std::optional<QPoint> PortalStream::position() const
{
    const auto pair = pairOf(properties.value(QStringLiteral("position")));
    if (!pair)
        return std::nullopt;
    return QPoint(pair->first, pair->second);
}

std::optional<QSize> PortalStream::size() const
{
    const auto pair = pairOf(properties.value(QStringLiteral("size")));
    if (!pair)
        return std::nullopt;
    return QSize(pair->first, pair->second);
}

uint PortalStream::sourceType() const
{
    return properties.value(QStringLiteral("source_type")).toUInt();
}

void PortalStream::registerType()
{
    qDBusRegisterMetaType<PortalStream>();
    qDBusRegisterMetaType<QList<PortalStream>>();
}

QDBusArgument &operator<<(QDBusArgument &argument, const PortalStream &stream)
{
    argument.beginStructure();
    argument << stream.nodeId << stream.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalStream &stream)
{
    argument.beginStructure();
    argument >> stream.nodeId >> stream.properties;
    argument.endStructure();
    return argument;
}
