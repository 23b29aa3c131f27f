#include "VorlaSource.h"

VorlaSource VorlaSource::fromVariant(const QVariantMap &map)
{
    VorlaSource source;
    source.id = map.value(QStringLiteral("id")).toString();
    source.label = map.value(QStringLiteral("label")).toString();
    source.count = map.value(QStringLiteral("count")).toLongLong();
    source.detail = map.value(QStringLiteral("detail")).toString();
    source.fresh = map.value(QStringLiteral("fresh")).toLongLong();
    const QVariant badge = map.value(QStringLiteral("badge"));
    if (badge.isValid() && !badge.isNull())
        source.badge = badge.toString();
    source.icon = map.value(QStringLiteral("icon")).toString();
    source.iconSize = map.value(QStringLiteral("iconSize"), source.iconSize).toReal();
    source.iconImage = map.value(QStringLiteral("iconImage")).toUrl();
    source.opens = map.value(QStringLiteral("opens")).toBool();
    source.actionTitle = map.value(QStringLiteral("actionTitle")).toString();
    return source;
}
