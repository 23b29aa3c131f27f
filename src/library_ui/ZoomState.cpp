#include "ZoomState.h"

#include <algorithm>

ZoomState::ZoomState(QObject *parent)
    : QObject(parent)
{
}

QString ZoomState::label() const
{
    // Truncated; a factor that binary fractions put a hair under a whole percentage
    // (0.29 × 100 = 28.999…) reads as that percentage.
    const auto whole = qint64(m_scale * 100 + 1e-9);
    return QString::number(whole) + QLatin1Char('%');
}

void ZoomState::pinchChanged(qreal magnification)
{
    set(m_lastScale * magnification, m_lastScale, m_offset, m_lastOffset);
}

void ZoomState::pinchEnded()
{
    set(m_scale, m_scale, m_offset, m_lastOffset);
}

void ZoomState::dragChanged(QPointF translation)
{
    set(m_scale, m_lastScale, m_lastOffset + translation, m_lastOffset);
}

void ZoomState::dragEnded()
{
    set(m_scale, m_lastScale, m_offset, m_offset);
}

void ZoomState::wheelZoom(qreal magnification)
{
    pinchChanged(magnification);
    pinchEnded();
}

void ZoomState::zoomIn()
{
    const qreal scale = std::min(m_scale + step, maximumScale);
    set(scale, scale, m_offset, m_lastOffset);
}

void ZoomState::zoomOut()
{
    const qreal scale = std::max(m_scale - step, minimumScale);
    set(scale, scale, m_offset, m_lastOffset);
}

void ZoomState::reset()
{
    set(1, 1, {}, {});
}

void ZoomState::set(qreal scale, qreal lastScale, QPointF offset, QPointF lastOffset)
{
    if (scale == m_scale && lastScale == m_lastScale && offset == m_offset && lastOffset == m_lastOffset)
        return;
    m_scale = scale;
    m_lastScale = lastScale;
    m_offset = offset;
    m_lastOffset = lastOffset;
    Q_EMIT changed();
}
