#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;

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
        // An opaque colour: the picture is drawn on it (the cut corners show it) and made
        // opaque, and the outline below is drawn over it. The software renderer draws an
        // opaque picture without looking at what lies under it.
        QColor backdrop = Qt::transparent;
        // An outline `borderWidth` pixels wide inside `frame` (in the picture's pixels; it may
        // reach past the picture), rounded to `frameRadius`, as a bordered Rectangle draws
        // it; only with an opaque backdrop.
        QColor borderColor = Qt::transparent;
        qreal borderWidth = 0;
        QRectF frame;
        qreal frameRadius = 0;

        bool isOpaque() const { return backdrop.alpha() == 255; }
    };

    static constexpr qint64 cacheLimitBytes = 48LL * 1024 * 1024;
    // A request that reads at most this many source pixels is quick enough to render on the
    // GUI thread; larger ones go to the thread pool.
    static constexpr qint64 inlineRenderLimit = 512LL * 512;

    static QImage render(const Request &request);
    // Strokes an outline `width` wide inside `bounds`, its outer edge rounded to `radius`, as a
    // bordered Rectangle draws its border (with `painter`'s render hints).
    static void drawOutline(QPainter &painter, const QRectF &bounds, const QColor &color, qreal width, qreal radius);
    // An outline over a filled rounded rectangle (see filledRectangle()).
    struct Outline
    {
        QColor color;
        qreal width = 0;
        qreal radius = 0;
        bool shown() const { return color.alpha() > 0 && width > 0; }
    };
    // A rounded rectangle `pixels` big at `ratio`, filled with `fill` and edged 1 wide with
    // `border` inside its bounds as a bordered Rectangle draws itself, with `frame` drawn over
    // it. Rectangles alike (the wells of a grid's tiles, their hover lifts) are drawn once, an
    // antialiased rounded outline being the costly part, and shared. GUI thread only.
    static QImage filledRectangle(QSize pixels, qreal ratio, qreal radius, const QColor &fill, const QColor &border,
                                  const Outline &frame);
    static QString cacheKey(const Request &request);
    static bool rendersInline(const Request &request);

    static std::optional<QImage> cached(const QString &key);
    static void insert(const QString &key, const QImage &picture);
    static void clearCache();
};
