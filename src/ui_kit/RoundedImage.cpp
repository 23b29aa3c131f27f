#include "RoundedImage.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

QCache<QString, QImage> &pictures()
{
    // Costs are in kilobytes.
    static QCache<QString, QImage> cache(RoundedImage::cacheLimitBytes / 1024);
    return cache;
}

} // namespace

QImage RoundedImage::render(const Request &request)
{
    const QRect crop = request.sourceRect.toAlignedRect() & request.source.rect();
    if (request.source.isNull() || request.pixelSize.isEmpty() || crop.isEmpty())
        return {};
    const QImage part = crop == request.source.rect() ? request.source : request.source.copy(crop);
    const QImage scaled = part.scaled(request.pixelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    // The scaled picture with its corners cut away: only the corners' edges are rasterised
    // (filling the whole rounded shape with the picture as a brush costs several times more).
    QImage picture = scaled.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRectF bounds(QPointF(0, 0), QSizeF(request.pixelSize));
    const qreal radius = std::clamp(request.radius, 0.0, std::min(bounds.width(), bounds.height()) / 2);
    if (radius > 0) {
        QPainterPath corners;
        corners.setFillRule(Qt::OddEvenFill);
        corners.addRect(bounds);
        corners.addRoundedRect(bounds, radius, radius);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.fillPath(corners, Qt::black);
    }
    if (!request.isOpaque())
        return picture;
    QImage opaque(request.pixelSize, QImage::Format_RGB32);
    opaque.fill(request.backdrop);
    QPainter painter(&opaque);
    painter.drawImage(QPointF(0, 0), picture);
    if (request.borderColor.alpha() > 0 && request.borderWidth > 0) {
        // A border thinner than a pixel takes the whole pixel, as the software renderer draws
        // a bordered Rectangle's straight edges.
        painter.setRenderHint(QPainter::Antialiasing);
        drawOutline(painter, request.frame, request.borderColor, std::max<qreal>(1, request.borderWidth),
                    request.frameRadius);
    }
    return opaque;
}

void RoundedImage::drawOutline(QPainter &painter, const QRectF &bounds, const QColor &color, qreal width, qreal radius)
{
    const qreal half = width / 2;
    const qreal inner = std::max<qreal>(0, radius - half);
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bounds.adjusted(half, half, -half, -half), inner, inner);
}

QImage RoundedImage::filledRectangle(QSize pixels, qreal ratio, qreal radius, const QColor &fill, const QColor &border,
                                     const Outline &frame)
{
    static QCache<QString, QImage> filled(16);
    QString key = QStringLiteral("%1x%2@%3 r%4 %5 %6")
                      .arg(pixels.width())
                      .arg(pixels.height())
                      .arg(ratio)
                      .arg(radius)
                      .arg(fill.name(QColor::HexArgb), border.name(QColor::HexArgb));
    if (frame.shown())
        key += QStringLiteral(" frame %1 %2 r%3").arg(frame.color.name(QColor::HexArgb)).arg(frame.width).arg(frame.radius);
    if (const QImage *cached = filled.object(key))
        return *cached;
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(QPointF(0, 0), QSizeF(pixels) / ratio);
    const qreal shown = std::clamp<qreal>(radius, 0, std::min(bounds.width(), bounds.height()) / 2);
    // As a bordered Rectangle draws it: the edge inside the bounds.
    const qreal inset = border.alpha() > 0 ? 0.5 : 0;
    painter.setPen(border.alpha() > 0 ? QPen(border, 1) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), std::max<qreal>(0, shown - inset),
                            std::max<qreal>(0, shown - inset));
    if (frame.shown()) {
        // As a bordered Rectangle over this one draws it: a border thinner than a pixel takes
        // the whole pixel along the straight edges.
        drawOutline(painter, bounds, frame.color, std::max<qreal>(frame.width, 1 / ratio),
                    std::clamp<qreal>(frame.radius, 0, std::min(bounds.width(), bounds.height()) / 2));
    }
    painter.end();
    filled.insert(key, new QImage(picture));
    return picture;
}

QString RoundedImage::cacheKey(const Request &request)
{
    const QRectF &s = request.sourceRect;
    QString key = QStringLiteral("%1|%2x%3|%4|%5,%6,%7,%8")
        .arg(request.source.cacheKey())
        .arg(request.pixelSize.width())
        .arg(request.pixelSize.height())
        .arg(request.radius, 0, 'f', 2)
        .arg(s.x(), 0, 'f', 2)
        .arg(s.y(), 0, 'f', 2)
        .arg(s.width(), 0, 'f', 2)
        .arg(s.height(), 0, 'f', 2);
    if (request.isOpaque()) {
        const QRectF &f = request.frame;
        key += QStringLiteral("|on %1 %2 %3|%4,%5,%6,%7 r%8")
                   .arg(request.backdrop.name(QColor::HexArgb), request.borderColor.name(QColor::HexArgb))
                   .arg(request.borderWidth, 0, 'f', 2)
                   .arg(f.x(), 0, 'f', 2)
                   .arg(f.y(), 0, 'f', 2)
                   .arg(f.width(), 0, 'f', 2)
                   .arg(f.height(), 0, 'f', 2)
                   .arg(request.frameRadius, 0, 'f', 2);
    }
    return key;
}

bool RoundedImage::rendersInline(const Request &request)
{
    const QSizeF read = request.sourceRect.size();
    return qint64(read.width()) * qint64(read.height()) <= inlineRenderLimit;
}

std::optional<QImage> RoundedImage::cached(const QString &key)
{
    if (const QImage *picture = pictures().object(key))
        return *picture;
    return std::nullopt;
}

void RoundedImage::insert(const QString &key, const QImage &picture)
{
    if (picture.isNull())
        return;
    pictures().insert(key, new QImage(picture), std::max<qsizetype>(1, picture.sizeInBytes() / 1024));
}

void RoundedImage::clearCache()
{
    pictures().clear();
}
