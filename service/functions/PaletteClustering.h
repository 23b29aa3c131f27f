#pragma once

#include <QImage>
#include <QList>
#include <QRgb>

// One colour group of a picture: how much of it it covers, its most common actual colour and
// where that colour lies in OKLab (a perceptual space: equal distances look about equally
// different).
struct PaletteCluster
{
    double share = 0;  // of the sampled pixels, 0…1
    QRgb color = 0;    // the most common colour of the group, opaque
    double lightness = 0; // OKLab L, 0…1
    double a = 0;
    double b = 0;

    double chroma() const;
    // Hue angle in degrees, 0…360.
    double hue() const;
};

// Groups the colours of a picture by weighted k-means in OKLab over a 15-bit colour
// histogram of evenly spaced samples; the same picture always gives the same groups.
// Translucent pixels count as laid over white. A coloured pixel counts only inside an area of
// its colour: the thin coloured edges of anti-aliased and sub-pixel text are not the design's.
namespace PaletteClustering {

struct OkLab
{
    double l = 0;
    double a = 0;
    double b = 0;
};

OkLab toOkLab(QRgb color);
double distance(const OkLab &x, const OkLab &y);
// WCAG 2 contrast ratio of two opaque colours, 1…21.
double contrastRatio(QRgb x, QRgb y);
// The picture as 32-bit (A)RGB pixels that the samplers read line by line (no copy when it is one).
QImage as32Bit(const QImage &image);
// The step between samples that keeps about `samples` of them.
int sampleStep(QSize size, int samples = 250'000);

// Largest share first; groups below a small share are dropped unless they are vivid.
QList<PaletteCluster> clusters(const QImage &image, int maxClusters = 10);

} // namespace PaletteClustering
