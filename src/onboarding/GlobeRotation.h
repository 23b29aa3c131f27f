#pragma once

#include "GlobeVector.h"

// A rotation of the welcome globe as a unit quaternion of doubles (QQuaternion is float):
// vector part `axis`, real part `w`.
struct GlobeRotation
{
    GlobeVector axis;
    double w = 1;

    // The rotation by `angle` radians about the unit vector `unitAxis`.
    static GlobeRotation about(const GlobeVector &unitAxis, double angle)
    {
        return {unitAxis * std::sin(angle / 2), std::cos(angle / 2)};
    }

    // v + w·t + u × t with t = 2 · (u × v).
    GlobeVector rotated(const GlobeVector &v) const
    {
        const GlobeVector t = 2 * axis.cross(v);
        return v + w * t + axis.cross(t);
    }

    // This rotation applied after `first` (the Hamilton product this · first), normalised; a
    // product of length zero gives the identity.
    GlobeRotation after(const GlobeRotation &first) const
    {
        const GlobeRotation product{w * first.axis + first.w * axis + axis.cross(first.axis),
                                    w * first.w - axis.dot(first.axis)};
        return product.normalised();
    }

    GlobeRotation normalised() const
    {
        const double squares = axis.dot(axis) + w * w;
        if (squares == 0)
            return {};
        const double length = std::sqrt(squares);
        return {axis * (1 / length), w / length};
    }

    friend bool operator==(const GlobeRotation &, const GlobeRotation &) = default;
};
