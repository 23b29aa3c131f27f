#include "ReferenceEntry.h"

#include "Sample.h"
#include "ServiceEndpoints.h"
#include "StorageURL.h"
#include "WebHostLink.h"

ReferenceEntry ReferenceEntry::fromSample(const Sample &sample, const QString &origin)
{
    ReferenceEntry entry;
    entry.id = sample.id;
    entry.name = sample.name;
    entry.screenshotPath = sample.screenshotPath;
    entry.motionVersion = motionVersionOfPath(sample.screenshotPath);
    entry.origin = origin;
    return entry;
}

std::optional<QString> ReferenceEntry::motionVersionOfPath(const std::optional<QString> &screenshotPath)
{
    static const QString motionPrefix = QStringLiteral("motion/");
    if (!screenshotPath || !screenshotPath->startsWith(motionPrefix))
        return std::nullopt;
    const QString file = screenshotPath->section(QLatin1Char('/'), -1);
    return file.section(QLatin1Char('.'), 0, 0);
}

std::optional<QUrl> ReferenceEntry::imageURL() const
{
    const ServiceEndpoints &endpoints = ServiceEndpoints::current();
    return imageURL(endpoints.webHost, endpoints.backendProjectURL);
}

namespace {

std::optional<QUrl> motionMedia(const QUrl &webHost, const QUuid &id, const QByteArray &kind)
{
    const QUrl url = WebHostLink::page(webHost, "/api/motion/" + id.toByteArray(QUuid::WithoutBraces).toLower()
                                                    + "/media?kind=" + kind);
    if (url.isEmpty())
        return std::nullopt;
    return url;
}

} // namespace

std::optional<QUrl> ReferenceEntry::imageURL(const QUrl &webHost, const QUrl &projectURL) const
{
    if (!motionVersion)
        return StorageURL::encodedPublicURL(QStringLiteral("screenshots"), screenshotPath, projectURL);
    return motionMedia(webHost, id, "poster");
}

std::optional<QUrl> ReferenceEntry::videoURL() const
{
    return videoURL(ServiceEndpoints::current().webHost);
}

std::optional<QUrl> ReferenceEntry::videoURL(const QUrl &webHost) const
{
    if (!motionVersion)
        return std::nullopt;
    return motionMedia(webHost, id, "detail");
}
