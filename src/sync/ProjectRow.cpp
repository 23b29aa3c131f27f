#include "ProjectRow.h"

#include "Clock.h"
#include "CustomCategory.h"
#include "JsonFields.h"

using namespace JsonFields;

namespace {

Field<QByteArray> base64(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return std::optional<QByteArray>();
    if (!value.isString())
        return std::unexpected(DecodingError::wrongType);
    const auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::unexpected(DecodingError::invalidValue);
    return std::optional<QByteArray>(*decoded);
}

} // namespace

ProjectRow::ProjectRow(const Project &project, const QUuid &ownerId)
    : id(project.id)
    , userId(ownerId)
    , name(project.name)
    , icon(project.icon)
    , customCategoriesData(project.customCategoriesData)
    , createdAt(project.createdAt)
    , updatedAt(project.updatedAt)
{
}

Project ProjectRow::toProject(const Clock *clock) const
{
    return toProject((clock ? clock : Clock::system())->now());
}

Project ProjectRow::toProject(const QDateTime &now) const
{
    Project project;
    project.id = id;
    project.name = name;
    project.icon = icon.value_or(QStringLiteral("folder"));
    project.createdAt = createdAt.value_or(now);
    project.updatedAt = updatedAt.value_or(now);
    project.customCategoriesData = customCategoriesData
                                       ? *customCategoriesData
                                       : CustomCategory::encodeList({}).value_or(QByteArray());
    return project;
}

std::expected<ProjectRow, DecodingError> ProjectRow::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    ProjectRow row;
    StrictReader r;
    r.required(row.id, uuid(o.value(QLatin1String("id"))));
    r.required(row.userId, uuid(o.value(QLatin1String("user_id"))));
    r.required(row.name, string(o.value(QLatin1String("name"))));
    r.optional(row.icon, string(o.value(QLatin1String("icon"))));
    r.optional(row.customCategoriesData, base64(o.value(QLatin1String("custom_categories_data"))));
    r.optional(row.createdAt, isoDate(o.value(QLatin1String("created_at"))));
    r.optional(row.updatedAt, isoDate(o.value(QLatin1String("updated_at"))));
    if (const std::optional<DecodingError> error = r.error())
        return std::unexpected(*error);
    return row;
}

std::expected<QJsonObject, EncodingError> ProjectRow::encode() const
{
    ObjectWriter w;
    w.putUuid(QStringLiteral("id"), id);
    w.putUuid(QStringLiteral("user_id"), userId);
    w.put(QStringLiteral("name"), name);
    w.put(QStringLiteral("icon"), icon);
    if (customCategoriesData)
        w.put(QStringLiteral("custom_categories_data"), QString::fromLatin1(customCategoriesData->toBase64()));
    w.putIsoDate(QStringLiteral("created_at"), createdAt);
    w.putIsoDate(QStringLiteral("updated_at"), updatedAt);
    return w.result();
}
