#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QQuickItem>

// Small helpers of the benchmarks that draw a scene.
namespace BenchmarkScene {

inline QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The item of that objectName under `root` (itself included), or null.
inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace BenchmarkScene
