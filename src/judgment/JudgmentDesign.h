#pragma once

#include "DecodingError.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <expected>
#include <optional>

// The design being judged, as read when the judgment started (also an entry of the queue of
// designs offered for judgment).
struct JudgmentDesign
{
    QUuid id;
    QString name;
    QString screenshotPath; // storage path of the image in the "screenshots" bucket
    std::optional<QString> category;
    std::optional<QString> platform;

    static std::expected<JudgmentDesign, DecodingError> decode(const QJsonValue &json);
    QJsonObject toJson() const;

    friend bool operator==(const JudgmentDesign &, const JudgmentDesign &) = default;
};
