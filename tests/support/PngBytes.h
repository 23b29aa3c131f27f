#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// Made-up pictures as the backend serves them.
namespace TestImages {

// The image as PNG bytes.
inline QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace TestImages
