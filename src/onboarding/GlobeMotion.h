#pragma once

#include "GlobeRotation.h"

#include <QPointF>

#include <optional>

// The welcome globe's orientation and spin. Left alone it turns slowly about its vertical
// axis; a drag turns it with the pointer (one radius of travel, one radian) and a release
// flings it, after which the spin fades back to the idle one (or to rest with reduce motion).
// Times are seconds on any steady clock. Not observable: the view reads it on every frame.
class GlobeMotion
{
public:
    static constexpr GlobeVector idleVelocity{0, 0.16, 0};
    static constexpr double relaxationRate = 2.2;
    static constexpr double maximumTimeStep = 0.05;
    static constexpr double minimumRotation = 1e-6;
    static constexpr double flingGain = 4;
    static constexpr double maximumFlingSpeed = 9;
    // −0.35 rad about the x axis.
    static constexpr GlobeRotation initialOrientation{{-0.17410813759359595, 0, 0}, 0.9847265389049334};

    const GlobeRotation &orientation() const { return m_orientation; }
    void setOrientation(const GlobeRotation &orientation) { m_orientation = orientation; }
    const GlobeVector &velocity() const { return m_velocity; }
    void setVelocity(const GlobeVector &velocity) { m_velocity = velocity; }
    bool isDragging() const { return m_isDragging; }
    std::optional<double> lastTick() const { return m_lastTick; }

    // Advances to `now`: at most 0.05 s per call, nothing on the first call or while dragged.
    void step(double now, bool reduceMotion);
    // The drag's translation since it began; only the part not yet used turns the globe.
    void dragChanged(QPointF translation, double radius);
    // The release at `location`, the pointer's predicted resting place `predicted`.
    void dragEnded(QPointF location, QPointF predicted, double radius, bool reduceMotion);

private:
    void turn(const GlobeVector &rotation);

    GlobeRotation m_orientation = initialOrientation;
    GlobeVector m_velocity = idleVelocity;
    bool m_isDragging = false;
    std::optional<double> m_lastTick;
    QPointF m_lastDrag;
};
