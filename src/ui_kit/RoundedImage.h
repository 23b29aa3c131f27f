#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

// Pictures cut to a rounded rectangle without a shader, so that they look the same on every
// scene graph renderer, the software one included: the part of an image a view shows, scaled
// once to the pixels it covers, with its corners outside the radius transparent. Finished
// pictures stay in one process-wide cache, shared by every view that shows the same image at
// the same size. GUI thread only, except render(), which any thread may call.
class RoundedImage
{
public:
    struct Request
    {
        QImage source;
        QRectF sourceRect; // the part of `source` shown
        QSize pixelSize; // the size of the picture
        qreal radius = 0; // in pixels of the picture; at most half its shorter side
    };

    static constexpr qint64 cacheLimitBytes = 48LL * 1024 * 1024;
    // A request that reads at most this many source pixels is quick enough to render on the
    // GUI thread; larger ones go to the thread pool.
    static constexpr qint64 inlineRenderLimit = 512LL * 512;

    static QImage render(const Request &request);
    static QString cacheKey(const Request &request);
    static bool rendersInline(const Request &request);

    static std::optional<QImage> cached(const QString &key);
    static void insert(const QString &key, const QImage &picture);
    static void clearCache();
};
