#pragma once

#include <cmath>

// A point or direction of the welcome globe in double precision (QVector3D is float): x to the
// right, y up, z towards the viewer.
struct GlobeVector
{
    double x = 0;
    double y = 0;
    double z = 0;

    double length() const { return std::sqrt(x * x + y * y + z * z); }
    double dot(const GlobeVector &other) const { return x * other.x + y * other.y + z * other.z; }
    GlobeVector cross(const GlobeVector &o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }

    friend GlobeVector operator+(const GlobeVector &a, const GlobeVector &b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend GlobeVector operator-(const GlobeVector &a, const GlobeVector &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend GlobeVector operator*(const GlobeVector &a, double k) { return {a.x * k, a.y * k, a.z * k}; }
    friend GlobeVector operator*(double k, const GlobeVector &a) { return a * k; }
    friend bool operator==(const GlobeVector &, const GlobeVector &) = default;
};
