#pragma once

#include <QJsonObject>

// The body that writes the anti-slop column of a "profiles" row; the key is always written.
struct AntiSlopUpdate
{
    bool includeAntiSlop = false;

    QJsonObject encode() const { return {{QStringLiteral("include_anti_slop"), includeAntiSlop}}; }
};
