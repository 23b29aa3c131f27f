#include "JudgmentDesign.h"

#include "JsonFields.h"
#include "JudgmentJson.h"

std::expected<JudgmentDesign, DecodingError> JudgmentDesign::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject object = json.toObject();
    JsonFields::StrictReader read;
    JudgmentDesign design;
    read.required(design.id, JsonFields::uuid(object.value(QLatin1String("id"))));
    read.required(design.name, JsonFields::string(object.value(QLatin1String("name"))));
    read.required(design.screenshotPath, JsonFields::string(object.value(QLatin1String("screenshotPath"))));
    read.optional(design.category, JsonFields::string(object.value(QLatin1String("category"))));
    read.optional(design.platform, JsonFields::string(object.value(QLatin1String("platform"))));
    if (read.error())
        return std::unexpected(*read.error());
    return design;
}

QJsonObject JudgmentDesign::toJson() const
{
    QJsonObject object{{QStringLiteral("id"), JudgmentJson::uuid(id)},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("screenshotPath"), screenshotPath}};
    if (category)
        object.insert(QStringLiteral("category"), *category);
    if (platform)
        object.insert(QStringLiteral("platform"), *platform);
    return object;
}
