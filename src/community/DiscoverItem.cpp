#include "DiscoverItem.h"

#include "JsonFields.h"
#include "ServiceEndpoints.h"
#include "StorageURL.h"
#include "WebHostLink.h"

namespace {

std::optional<QUrl> onWebHost(const QUrl &webHost, const QString &pathOrURL)
{
    if (pathOrURL.startsWith(QLatin1String("http"))) {
        const QUrl url(pathOrURL);
        return url.isValid() ? std::optional(url) : std::nullopt;
    }
    const QUrl url = WebHostLink::page(webHost, pathOrURL.toUtf8());
    return url.isEmpty() ? std::nullopt : std::optional(url);
}

} // namespace

std::expected<DiscoverItem, DecodingError> DiscoverItem::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(DecodingError::wrongType);
    const QJsonObject object = value.toObject();
    const auto field = [&object](const char *key) { return object.value(QLatin1String(key)); };
    DiscoverItem item;
    JsonFields::StrictReader read;
    read.required(item.id, JsonFields::uuid(field("id")));
    read.required(item.name, JsonFields::string(field("name")));
    read.optional(item.categoryName, JsonFields::string(field("category_name")));
    read.optional(item.screenshotPath, JsonFields::string(field("screenshot_path")));
    read.optional(item.authorUsername, JsonFields::string(field("author_username")));
    read.optional(item.authorDisplayName, JsonFields::string(field("author_display_name")));
    read.optional(item.authorAvatarPath, JsonFields::string(field("author_avatar_path")));
    read.optional(item.savesCount, JsonFields::integer(field("saves_count")));
    read.optional(item.motion, JsonFields::record<DiscoverMotion>(field("motion"), &DiscoverMotion::fromJson));
    if (read.error())
        return std::unexpected(*read.error());
    return item;
}

bool DiscoverItem::isMotion() const
{
    return motion.has_value() || (screenshotPath && screenshotPath->startsWith(QLatin1String(motionPathPrefix)));
}

std::optional<QUrl> DiscoverItem::imageURL(const QUrl &webHost, const QUrl &projectURL) const
{
    if (!isMotion())
        return StorageURL::publicURL(QStringLiteral("screenshots"), screenshotPath, projectURL);
    if (motion && motion->posterPath)
        return onWebHost(webHost, *motion->posterPath);
    return onWebHost(webHost, QStringLiteral("/api/motion/") + id.toString(QUuid::WithoutBraces).toLower()
                                  + QStringLiteral("/media?kind=poster"));
}

std::optional<QUrl> DiscoverItem::imageURL() const
{
    const ServiceEndpoints &endpoints = ServiceEndpoints::current();
    return imageURL(endpoints.webHost, endpoints.backendProjectURL);
}
