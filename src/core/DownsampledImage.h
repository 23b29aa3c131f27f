#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QString>

#include <expected>
#include <optional>

enum class ImageDecodeError {
    NotAnImage, // no image format recognised, or the data is damaged
    TooLarge,   // the image's pixel count exceeds what we decode
};

QString message(ImageDecodeError error);

// Images with more pixels than this are refused before decoding (about 320 MB at 32 bits).
inline constexpr qint64 maxDecodedImagePixels = 80'000'000;
// Upper bound for any single buffer the image decoders allocate, in megabytes.
inline constexpr int imageAllocationLimitMB = 512;

// Decodes image bytes into a display image with the orientation of its EXIF tag applied.
// With `maxPixelSize` the image is decoded straight to a size whose larger side is at most that
// many pixels (never enlarged); the full-size bitmap is not kept. Blocking: call it off the GUI
// thread, or use makeDownsampledImageAsync.
std::expected<QImage, ImageDecodeError> makeDownsampledImage(const QByteArray &data,
                                                             std::optional<double> maxPixelSize);

// The same, decoded on the thread pool.
QCoro::Task<std::expected<QImage, ImageDecodeError>>
makeDownsampledImageAsync(QByteArray data, std::optional<double> maxPixelSize);
