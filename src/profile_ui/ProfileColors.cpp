#include "ProfileColors.h"

#include "Color.h"

ProfileColors::ProfileColors(QObject *parent)
    : QObject(parent)
{
}

QColor ProfileColors::profileGreen()
{
    static const QColor color = Color::fromHex(QStringLiteral("4ade80"));
    return color;
}

QColor ProfileColors::profileAmber()
{
    static const QColor color = Color::fromHex(QStringLiteral("f59e0b"));
    return color;
}
