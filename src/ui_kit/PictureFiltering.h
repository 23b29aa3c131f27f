#pragma once

#include <QRectF>
#include <QSGTexture>

#include <cmath>

// How a scene-graph picture node draws `source` (in the picture's pixels) over `target` (in
// points) on a screen of `ratio` pixels per point: filtered only where it is scaled. Drawn at
// its own size the result is the same pixels, and the software renderer copies it instead of
// filtering it pixel by pixel on threads the frame then waits for.
inline QSGTexture::Filtering pictureFiltering(const QRectF &source, const QRectF &target, qreal ratio, bool smooth = true)
{
    const bool scaled = std::abs(source.width() - target.width() * ratio) > 0.01
                        || std::abs(source.height() - target.height() * ratio) > 0.01;
    return smooth && scaled ? QSGTexture::Linear : QSGTexture::Nearest;
}
