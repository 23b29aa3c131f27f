#pragma once

#include <QImage>

// What the lightness of a picture says about its layout, measured on evenly spaced samples:
// the share of samples on an edge (a clear step in lightness to the next sample), the share
// of flat blocks (no step inside), and whether the left and right halves mirror each other.
struct LayoutMeasures
{
    double edgeRatio = 0;
    double whitespaceRatio = 0;
    bool symmetric = false;

    static LayoutMeasures measure(const QImage &image);

    // "airy", "balanced" or "dense", from the edge ratio.
    QString density() const;
};
