#pragma once

#include "DecodingError.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <expected>

// One palette entry. `id` only tells entries apart on screen: it is made fresh whenever an
// entry is created or decoded and is never written.
struct ColorToken
{
    QUuid id = QUuid::createUuid();
    QString hex;  // "#RRGGBB", kept as given
    QString role; // "background", "text", "primary", ... free text

    ColorToken() = default;
    ColorToken(QString hex, QString role)
        : hex(std::move(hex))
        , role(std::move(role))
    {
    }

    // "hex" and "role" are required strings.
    static std::expected<ColorToken, DecodingError> decode(const QJsonValue &json);
    QJsonObject encode() const;

    friend bool operator==(const ColorToken &, const ColorToken &) = default;
};
