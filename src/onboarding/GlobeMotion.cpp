#include "GlobeMotion.h"

#include <algorithm>
#include <cmath>

void GlobeMotion::step(double now, bool reduceMotion)
{
    if (!m_lastTick || m_isDragging) {
        m_lastTick = now;
        return;
    }
    const double dt = std::min(now - *m_lastTick, maximumTimeStep);
    m_lastTick = now;
    const GlobeVector target = reduceMotion ? GlobeVector{} : idleVelocity;
    const double k = std::exp(-relaxationRate * dt);
    m_velocity = target + (m_velocity - target) * k;
    turn(m_velocity * dt);
}

void GlobeMotion::dragChanged(QPointF translation, double radius)
{
    if (!m_isDragging) {
        m_isDragging = true;
        m_lastDrag = QPointF();
    }
    const QPointF delta = (translation - m_lastDrag) / radius;
    m_lastDrag = translation;
    // A horizontal drag turns about the vertical axis, a vertical one about the horizontal.
    turn({delta.y(), delta.x(), 0});
}

void GlobeMotion::dragEnded(QPointF location, QPointF predicted, double radius, bool reduceMotion)
{
    m_isDragging = false;
    if (reduceMotion) {
        m_velocity = {};
        return;
    }
    m_velocity = {flingGain * (predicted.y() - location.y()) / radius,
                  flingGain * (predicted.x() - location.x()) / radius, 0};
    const double speed = m_velocity.length();
    if (speed > maximumFlingSpeed)
        m_velocity = m_velocity * (maximumFlingSpeed / speed);
}

void GlobeMotion::turn(const GlobeVector &rotation)
{
    const double angle = rotation.length();
    if (!(angle > minimumRotation))
        return;
    m_orientation = GlobeRotation::about(rotation * (1 / angle), angle).after(m_orientation);
}
