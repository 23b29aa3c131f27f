#include "ShellColor.h"

#include "Color.h"

ShellColor::ShellColor(QObject *parent)
    : QObject(parent)
{
}

QColor ShellColor::fromHex(const QString &text)
{
    return Color::fromHex(text);
}
