#pragma once

#include "DecodingError.h"
#include "JudgmentDesign.h"

#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <expected>
#include <optional>

// A design row of "samples" as the judgment reads it ("id,name,screenshot_path,category_name,
// platform"), alone or embedded in an interview row.
struct JudgmentSampleRow
{
    static inline const QString columns = QStringLiteral("id,name,screenshot_path,category_name,platform");

    QUuid id;
    std::optional<QString> name;
    std::optional<QString> screenshotPath;
    std::optional<QString> categoryName;
    std::optional<QString> platform;

    // None without a screenshot path; an empty name becomes "Untitled design".
    std::optional<JudgmentDesign> design() const;

    static std::expected<JudgmentSampleRow, DecodingError> decode(const QJsonValue &json);
    friend bool operator==(const JudgmentSampleRow &, const JudgmentSampleRow &) = default;
};
