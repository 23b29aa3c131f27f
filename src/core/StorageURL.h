#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Where stored objects live on the web, and how such addresses are recognised again.
namespace StorageURL {

// "<project URL>/storage/v1/object/public/<bucket>/<path>", the path as stored (nothing is
// percent-encoded). Absent for an absent or empty path, or text that is not a valid URL.
std::optional<QUrl> publicURL(const QString &bucket, const std::optional<QString> &objectPath,
                              const QUrl &projectURL);
// The same against the configured backend project.
std::optional<QUrl> publicURL(const QString &bucket, const std::optional<QString> &objectPath);
// The same with each segment of the path percent-encoded ("/" kept), so that a "#", "?" or "%"
// in a stored name stays part of the path: "shots/a b#1.png" → "shots/a%20b%231.png". Ordinary
// paths come out unchanged.
std::optional<QUrl> encodedPublicURL(const QString &bucket, const std::optional<QString> &objectPath,
                                     const QUrl &projectURL);

// How the storage server fits a picture it renders into the asked width and height.
enum class RenderResize { Cover, Contain };

// The address at which the storage server renders the public object at `publicObjectURL`
// smaller: "/storage/v1/render/image/public/" in place of "/storage/v1/object/public/", and
// "width=<w>&height=<h>&quality=<q>&resize=<cover|contain>" after the address's own query.
// Absent for an address that is not a public object's.
std::optional<QUrl> renderedImageURL(const QUrl &publicObjectURL, int width, int height, int quality,
                                     RenderResize resize);

} // namespace StorageURL

struct StorageObjectLocation
{
    QString bucket;
    QString objectPath;
    friend bool operator==(const StorageObjectLocation &, const StorageObjectLocation &) = default;
};

// Recognises a public or authenticated object URL of the "screenshots" or "portfolio" bucket
// on `base` (same scheme, host and port; no user name or password), so that it can be fetched
// with the signed-in session. Any other URL gives nothing and is fetched with a plain request.
std::optional<StorageObjectLocation> parseStorageObjectURL(const QUrl &url, const QUrl &base);
