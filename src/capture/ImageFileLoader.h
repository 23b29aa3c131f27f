#pragma once

#include "DownsampledImage.h"

#include <QCoroTask>
#include <QImage>
#include <QUrl>

#include <expected>

// Reads the image of an upload from a file the user chose or dropped. Only a regular file on
// this computer is read (no other URL scheme, no device, pipe or socket), at most
// maxImageFileBytes of it, and decoded under the image decoders' pixel and allocation limits.
namespace ImageFileLoader {

inline constexpr qint64 maxImageFileBytes = 100LL * 1024 * 1024;

// Blocking: call it off the GUI thread, or use loadAsync. A file over the size limit fails
// with TooLarge; anything else that gives no image with NotAnImage.
std::expected<QImage, ImageDecodeError> load(const QUrl &url);

// The same, read and decoded on the thread pool.
QCoro::Task<std::expected<QImage, ImageDecodeError>> loadAsync(QUrl url);

} // namespace ImageFileLoader
