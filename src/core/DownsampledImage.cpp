#include "DownsampledImage.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QImageReader>
#include <QtConcurrent>

#include <cmath>

namespace {

// The size to decode to: the larger side limited to `maxPixelSize`, the aspect ratio kept.
QSize targetSize(const QSize &size, double maxPixelSize)
{
    const int longer = qMax(size.width(), size.height());
    if (longer <= maxPixelSize)
        return size;
    const double scale = maxPixelSize / longer;
    return QSize(qMax(1, int(std::lround(size.width() * scale))),
                 qMax(1, int(std::lround(size.height() * scale))));
}

} // namespace

QString message(ImageDecodeError error)
{
    switch (error) {
    case ImageDecodeError::NotAnImage:
        return QStringLiteral("The file is not an image or is damaged.");
    case ImageDecodeError::TooLarge:
        return QStringLiteral("The image is too large to open.");
    }
    return {};
}

std::expected<QImage, ImageDecodeError> makeDownsampledImage(const QByteArray &data,
                                                             std::optional<double> maxPixelSize)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(imageAllocationLimitMB);
    if (!reader.canRead())
        return std::unexpected(ImageDecodeError::NotAnImage);

    // The header's size, read before any pixel is decoded.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maxDecodedImagePixels)
        return std::unexpected(ImageDecodeError::TooLarge);
    const bool limited = maxPixelSize && std::isfinite(*maxPixelSize) && *maxPixelSize >= 1;
    if (limited && size.isValid()) {
        const QSize target = targetSize(size, *maxPixelSize);
        if (target != size)
            reader.setScaledSize(target);
    }

    QImage image = reader.read();
    if (image.isNull())
        return std::unexpected(ImageDecodeError::NotAnImage);
    return image;
}

QCoro::Task<std::expected<QImage, ImageDecodeError>>
makeDownsampledImageAsync(QByteArray data, std::optional<double> maxPixelSize)
{
    // The future is held in a local: g++ 12 destroys temporaries of a co_await expression twice.
    QFuture<std::expected<QImage, ImageDecodeError>> future = QtConcurrent::run(
        [data = std::move(data), maxPixelSize] { return makeDownsampledImage(data, maxPixelSize); });
    auto result = co_await future;
    co_return result;
}
