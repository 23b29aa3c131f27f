#include "PortfolioItem.h"

#include "JsonFields.h"

using namespace JsonFields;

std::expected<PortfolioItem, DecodingError> PortfolioItem::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    const auto at = [&o](const char *key) { return o.value(QLatin1String(key)); };
    PortfolioItem item;
    StrictReader r;
    r.required(item.id, uuid(at("id")));
    r.optional(item.title, string(at("title")));
    r.optional(item.description, string(at("description")));
    r.optional(item.tags, strings(at("tags")));
    r.required(item.projectId, uuid(at("project_id")));
    r.required(item.userId, uuid(at("user_id")));
    r.optional(item.categoryName, string(at("category_name")));
    r.optional(item.imagePath, string(at("image_path")));
    const QJsonValue tokens = at("tokens_data");
    if (!tokens.isUndefined() && !tokens.isNull())
        item.tokensPayload = JSONDocument::decode(tokens);
    r.required(item.isPublic, boolean(at("is_public")));
    r.required(item.sortOrder, integer(at("sort_order")));
    r.optional(item.createdAt, isoDate(at("created_at")));
    if (const std::optional<DecodingError> error = r.error())
        return std::unexpected(*error);
    return item;
}

std::expected<QJsonObject, EncodingError> PortfolioItem::encode() const
{
    ObjectWriter w;
    w.putUuid(QStringLiteral("id"), id);
    w.put(QStringLiteral("title"), title);
    w.put(QStringLiteral("description"), description);
    w.put(QStringLiteral("tags"), tags);
    w.putUuid(QStringLiteral("project_id"), projectId);
    w.putUuid(QStringLiteral("user_id"), userId);
    w.put(QStringLiteral("category_name"), categoryName);
    w.put(QStringLiteral("image_path"), imagePath);
    if (tokensPayload)
        w.putEncoded(QStringLiteral("tokens_data"), tokensPayload->encode());
    w.put(QStringLiteral("is_public"), isPublic);
    w.put(QStringLiteral("sort_order"), sortOrder);
    w.putIsoDate(QStringLiteral("created_at"), createdAt);
    return w.result();
}
