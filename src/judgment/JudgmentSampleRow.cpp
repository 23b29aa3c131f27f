#include "JudgmentSampleRow.h"

#include "JsonFields.h"

std::optional<JudgmentDesign> JudgmentSampleRow::design() const
{
    if (!screenshotPath || screenshotPath->isEmpty())
        return std::nullopt;
    JudgmentDesign design;
    design.id = id;
    design.name = name && !name->isEmpty() ? *name : QStringLiteral("Untitled design");
    design.screenshotPath = *screenshotPath;
    design.category = categoryName;
    design.platform = platform;
    return design;
}

std::expected<JudgmentSampleRow, DecodingError> JudgmentSampleRow::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject object = json.toObject();
    JsonFields::StrictReader read;
    JudgmentSampleRow row;
    read.required(row.id, JsonFields::uuid(object.value(QLatin1String("id"))));
    read.optional(row.name, JsonFields::string(object.value(QLatin1String("name"))));
    read.optional(row.screenshotPath, JsonFields::string(object.value(QLatin1String("screenshot_path"))));
    read.optional(row.categoryName, JsonFields::string(object.value(QLatin1String("category_name"))));
    read.optional(row.platform, JsonFields::string(object.value(QLatin1String("platform"))));
    if (read.error())
        return std::unexpected(*read.error());
    return row;
}
