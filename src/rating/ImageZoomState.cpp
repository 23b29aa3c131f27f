#include "ImageZoomState.h"

ImageZoomState::ImageZoomState(QObject *parent)
    : QObject(parent)
{
}

void ImageZoomState::apply(double scale, QPointF offset, bool animated)
{
    m_scale = scale;
    m_offset = offset;
    m_animated = animated;
    Q_EMIT changed();
}

void ImageZoomState::pinchChanged(double magnification)
{
    apply(m_lastScale * magnification, m_offset, false);
}

void ImageZoomState::pinchEnded()
{
    m_lastScale = m_scale;
    if (m_scale < 1)
        reset();
    else
        Q_EMIT changed();
}

void ImageZoomState::dragChanged(QPointF translation)
{
    if (isZoomed())
        apply(m_scale, m_lastOffset + translation, false);
}

void ImageZoomState::dragEnded()
{
    if (!isZoomed())
        return;
    m_lastOffset = m_offset;
    Q_EMIT changed();
}

void ImageZoomState::toggleZoom()
{
    if (isZoomed()) {
        reset();
        return;
    }
    m_lastScale = doubleClickScale;
    apply(doubleClickScale, m_offset, true);
}

void ImageZoomState::reset()
{
    m_lastScale = 1;
    m_lastOffset = {};
    apply(1, {}, true);
}

void ImageZoomState::step(double factor)
{
    pinchChanged(factor);
    pinchEnded();
}
