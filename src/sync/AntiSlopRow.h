#pragma once

#include <QJsonObject>

#include <optional>

// The anti-slop column of a "profiles" row, as read. A missing key or null gives no value.
struct AntiSlopRow
{
    std::optional<bool> includeAntiSlop;

    // nullopt (a failed read) for a value that is not an object or a column that is not a Boolean.
    static std::optional<AntiSlopRow> decode(const QJsonValue &json);
};
