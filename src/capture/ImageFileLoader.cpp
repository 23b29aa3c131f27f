#include "ImageFileLoader.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

namespace ImageFileLoader {

std::expected<QImage, ImageDecodeError> load(const QUrl &url)
{
    if (!url.isLocalFile())
        return std::unexpected(ImageDecodeError::NotAnImage);
    const QString path = url.toLocalFile();
    // isFile() follows links and holds only for regular files.
    if (!QFileInfo(path).isFile())
        return std::unexpected(ImageDecodeError::NotAnImage);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(ImageDecodeError::NotAnImage);
    if (file.size() > maxImageFileBytes)
        return std::unexpected(ImageDecodeError::TooLarge);
    // Read one byte past the limit, so that a file that grew since it was measured is caught.
    const QByteArray data = file.read(maxImageFileBytes + 1);
    if (data.size() > maxImageFileBytes)
        return std::unexpected(ImageDecodeError::TooLarge);
    return makeDownsampledImage(data, std::nullopt);
}

QCoro::Task<std::expected<QImage, ImageDecodeError>> loadAsync(QUrl url)
{
    QFuture<std::expected<QImage, ImageDecodeError>> future = QtConcurrent::run([url] { return load(url); });
    auto result = co_await future;
    co_return result;
}

} // namespace ImageFileLoader
