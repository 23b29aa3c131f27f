#include "ShakeCurve.h"

#include <cmath>
#include <numbers>

ShakeCurve::ShakeCurve(QObject *parent)
    : QObject(parent)
{
}

qreal ShakeCurve::offset(qreal value)
{
    const qreal x = amplitude * std::sin(value * std::numbers::pi * 4);
    // sin(kπ) is a hair off zero in floating point: a whole number rests exactly in place.
    return std::abs(x) < 1e-9 ? 0 : x;
}
