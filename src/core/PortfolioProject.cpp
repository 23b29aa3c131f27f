#include "PortfolioProject.h"

#include "JsonFields.h"

#include <QJsonArray>

using namespace JsonFields;

std::expected<PortfolioProject, DecodingError> PortfolioProject::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    const auto at = [&o](const char *key) { return o.value(QLatin1String(key)); };
    PortfolioProject project;
    StrictReader r;
    r.required(project.id, uuid(at("id")));
    r.required(project.title, string(at("title")));
    r.optional(project.description, string(at("description")));
    r.optional(project.items, list<PortfolioItem>(at("items"), &PortfolioItem::decode));
    r.required(project.userId, uuid(at("user_id")));
    r.required(project.isPublic, boolean(at("is_public")));
    r.required(project.sortOrder, integer(at("sort_order")));
    r.optional(project.createdAt, isoDate(at("created_at")));
    if (const std::optional<DecodingError> error = r.error())
        return std::unexpected(*error);
    return project;
}

std::expected<QJsonObject, EncodingError> PortfolioProject::encode() const
{
    ObjectWriter w;
    w.putUuid(QStringLiteral("id"), id);
    w.put(QStringLiteral("title"), title);
    w.put(QStringLiteral("description"), description);
    if (items) {
        QJsonArray array;
        for (const PortfolioItem &item : *items) {
            const std::expected<QJsonObject, EncodingError> encoded = item.encode();
            if (!encoded)
                w.fail(encoded.error());
            else
                array.append(*encoded);
        }
        w.put(QStringLiteral("items"), QJsonValue(array));
    }
    w.putUuid(QStringLiteral("user_id"), userId);
    w.put(QStringLiteral("is_public"), isPublic);
    w.put(QStringLiteral("sort_order"), sortOrder);
    w.putIsoDate(QStringLiteral("created_at"), createdAt);
    return w.result();
}
