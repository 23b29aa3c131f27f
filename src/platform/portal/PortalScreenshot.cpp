#include "PortalScreenshot.h"

#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QImageReader>
#include <QLoggingCategory>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

Q_DECLARE_LOGGING_CATEGORY(lcPortal)

const QString PortalScreenshot::interface = QStringLiteral("org.freedesktop.portal.Screenshot");

QCoro::Task<PortalScreenshot::Result> PortalScreenshot::take(DesktopPortal portal)
{
    const QString method = QStringLiteral("Screenshot");
    const QString parentWindow;
    const QVariantMap options{{QStringLiteral("interactive"), false}, {QStringLiteral("modal"), false}};
    QCoro::Task<PortalResponse> asking = portal.request(interface, method, {parentWindow}, options, timeout);
    const PortalResponse response = co_await std::move(asking);
    Result result;
    result.status = response.status;
    if (!response.succeeded())
        co_return result;
    const QString uri = response.results.value(QStringLiteral("uri")).toString();
    QFuture<QImage> reading = QtConcurrent::run(&PortalScreenshot::readAndRemove, uri);
    result.image = co_await reading;
    if (result.image.isNull()) {
        qCWarning(lcPortal, "The portal's screenshot could not be read.");
        result.status = PortalStatus::failed;
        result.unreadable = true;
    }
    co_return result;
}

QImage PortalScreenshot::readAndRemove(const QString &uri)
{
    const QUrl url(uri);
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    if (!QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    // The portal's copy was made for this request alone.
    QFile::remove(path);
    return image;
}
