#include "DiscoverItem.h"

#include "JsonFields.h"
#include "ServiceEndpoints.h"
#include "StorageURL.h"
#include "UuidText.h"
#include "WebHostLink.h"

#include <QJsonObject>

namespace {

struct Author
{
    std::optional<QString> username;
    std::optional<QString> displayName;
    std::optional<QString> avatarPath;
};

std::expected<Author, DecodingError> decodeAuthor(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(DecodingError::wrongType);
    const QJsonObject object = value.toObject();
    Author author;
    JsonFields::StrictReader read;
    read.optional(author.username, JsonFields::string(object.value(QLatin1String("username"))));
    read.optional(author.displayName, JsonFields::string(object.value(QLatin1String("display_name"))));
    read.optional(author.avatarPath, JsonFields::string(object.value(QLatin1String("avatar_path"))));
    if (read.error())
        return std::unexpected(*read.error());
    return author;
}

QString mediaPath(const QUuid &id, const char *kind)
{
    return QStringLiteral("/api/motion/") + UuidText::lower(id) + QStringLiteral("/media?kind=") + QLatin1String(kind);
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
    read.withDefault(item.name, JsonFields::string(field("name")), QStringLiteral("Untitled"));
    read.optional(item.categoryName, JsonFields::string(field("category_name")));
    read.optional(item.screenshotPath, JsonFields::string(field("screenshot_path")));
    read.optional(item.savesCount, JsonFields::integer(field("saves_count")));
    item.motion = JsonFields::tolerant(JsonFields::record<DiscoverMotion>(field("motion"), &DiscoverMotion::fromJson));
    const Author nested = JsonFields::tolerant(JsonFields::record<Author>(field("author"), &decodeAuthor)).value_or(Author());
    read.optional(item.authorUsername, JsonFields::string(field("author_username")));
    read.optional(item.authorDisplayName, JsonFields::string(field("author_display_name")));
    read.optional(item.authorAvatarPath, JsonFields::string(field("author_avatar_path")));
    if (read.error())
        return std::unexpected(*read.error());
    if (!item.authorUsername)
        item.authorUsername = nested.username;
    if (!item.authorDisplayName)
        item.authorDisplayName = nested.displayName;
    if (!item.authorAvatarPath)
        item.authorAvatarPath = nested.avatarPath;
    return item;
}

std::optional<QUrl> DiscoverItem::onWebHost(const QUrl &webHost, const QString &pathOrURL)
{
    if (pathOrURL.startsWith(QLatin1String("http"))) {
        const QUrl url(pathOrURL, QUrl::StrictMode);
        const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
        return url.isValid() && web && !url.host().isEmpty() ? std::optional(url) : std::nullopt;
    }
    qsizetype start = 0;
    while (start < pathOrURL.size() && pathOrURL.at(start) == QLatin1Char('/'))
        ++start;
    const QUrl url = WebHostLink::page(webHost, '/' + pathOrURL.mid(start).toUtf8());
    return url.isEmpty() ? std::nullopt : std::optional(url);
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
    return onWebHost(webHost, mediaPath(id, "poster"));
}

std::optional<QUrl> DiscoverItem::imageURL() const
{
    const ServiceEndpoints &endpoints = ServiceEndpoints::current();
    return imageURL(endpoints.webHost, endpoints.backendProjectURL);
}

std::optional<QUrl> DiscoverItem::previewURL(const QUrl &webHost) const
{
    if (!isMotion())
        return std::nullopt;
    if (motion && motion->playbackPath)
        return onWebHost(webHost, *motion->playbackPath);
    return onWebHost(webHost, mediaPath(id, "preview"));
}

std::optional<QUrl> DiscoverItem::previewURL() const
{
    return previewURL(ServiceEndpoints::current().webHost);
}

std::optional<QUrl> DiscoverItem::detailURL(const QUrl &webHost) const
{
    if (!isMotion())
        return std::nullopt;
    return onWebHost(webHost, mediaPath(id, "detail"));
}

std::optional<QUrl> DiscoverItem::detailURL() const
{
    return detailURL(ServiceEndpoints::current().webHost);
}

std::optional<QUrl> DiscoverItem::authorAvatarURL(const QUrl &projectURL) const
{
    return StorageURL::publicURL(QStringLiteral("avatars"), authorAvatarPath, projectURL);
}

std::optional<QUrl> DiscoverItem::authorAvatarURL() const
{
    return authorAvatarURL(ServiceEndpoints::current().backendProjectURL);
}

QString DiscoverItem::authorName() const
{
    if (authorDisplayName)
        return *authorDisplayName;
    if (authorUsername)
        return *authorUsername;
    return QStringLiteral("Vorla member");
}

double DiscoverItem::motionAspect() const
{
    if (motion && motion->width && motion->height && *motion->width > 0 && *motion->height > 0)
        return double(*motion->width) / double(*motion->height);
    return defaultMotionAspect;
}

QString DiscoverItem::idText() const
{
    return UuidText::lower(id);
}
