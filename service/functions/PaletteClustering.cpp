#include "PaletteClustering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// 5 bits per channel.
constexpr int binCount = 1 << 15;
// Groups closer than this look like one colour.
constexpr double mergeDistance = 0.045;
constexpr double minShare = 0.003;
constexpr double minVividShare = 0.0008;
constexpr double vividGroupChroma = 0.1;
constexpr int iterations = 15;

struct Bin
{
    quint32 count = 0;
    quint64 red = 0;
    quint64 green = 0;
    quint64 blue = 0;
};

struct Point
{
    PaletteClustering::OkLab lab;
    double weight = 0;
    QRgb color = 0;
};

double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

const std::array<double, 256> &linearTable()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (int i = 0; i < 256; ++i)
            values[size_t(i)] = linear(i);
        return values;
    }();
    return table;
}

QRgb overWhite(QRgb pixel)
{
    const int alpha = qAlpha(pixel);
    if (alpha == 255)
        return pixel;
    const auto blend = [alpha](int channel) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; };
    return qRgb(blend(qRed(pixel)), blend(qGreen(pixel)), blend(qBlue(pixel)));
}

// A pixel whose channels differ this much may carry a colour; below it is a grey.
constexpr int tintSpread = 20;
// Neighbours this close (per channel) are the same paint.
constexpr int sameTolerance = 16;

bool isTinted(QRgb pixel)
{
    const int high = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    const int low = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    return high - low >= tintSpread;
}

bool samePaint(QRgb x, QRgb y)
{
    return std::abs(qRed(x) - qRed(y)) <= sameTolerance && std::abs(qGreen(x) - qGreen(y)) <= sameTolerance
           && std::abs(qBlue(x) - qBlue(y)) <= sameTolerance;
}

// Whether the pixel lies inside an area of its paint, its four neighbours alike: a filled
// shape, not a line one or two pixels thin. The coloured fringes of anti-aliased and sub-pixel
// text are such lines, between the glyph and its background.
bool insideAnArea(const QImage &image, int x, int y, QRgb pixel, bool opaque)
{
    const auto at = [&image, opaque](int px, int py) {
        const QRgb value = reinterpret_cast<const QRgb *>(image.constScanLine(py))[px];
        return opaque ? (value | 0xff000000u) : overWhite(value);
    };
    const int right = std::min(x + 1, image.width() - 1);
    const int below = std::min(y + 1, image.height() - 1);
    return samePaint(pixel, at(std::max(x - 1, 0), y)) && samePaint(pixel, at(right, y))
           && samePaint(pixel, at(x, std::max(y - 1, 0))) && samePaint(pixel, at(x, below));
}

// Colours that exist only as thin edges are left out: they are how text is drawn, not the
// design's colours. Greys count wherever they are (text itself, hairline borders).
std::vector<Bin> histogram(const QImage &source)
{
    const QImage image = PaletteClustering::as32Bit(source);
    const bool opaque = image.format() == QImage::Format_RGB32;
    std::vector<Bin> bins(binCount);
    const int step = PaletteClustering::sampleStep(image.size());
    for (int y = step / 2; y < image.height(); y += step) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = step / 2; x < image.width(); x += step) {
            const QRgb pixel = opaque ? (line[x] | 0xff000000u) : overWhite(line[x]);
            if (isTinted(pixel) && !insideAnArea(image, x, y, pixel, opaque))
                continue;
            Bin &bin = bins[size_t(((qRed(pixel) >> 3) << 10) | ((qGreen(pixel) >> 3) << 5) | (qBlue(pixel) >> 3))];
            ++bin.count;
            bin.red += quint64(qRed(pixel));
            bin.green += quint64(qGreen(pixel));
            bin.blue += quint64(qBlue(pixel));
        }
    }
    return bins;
}

std::vector<Point> points(const std::vector<Bin> &bins)
{
    std::vector<Point> result;
    for (const Bin &bin : bins) {
        if (bin.count == 0)
            continue;
        const QRgb color = qRgb(int(bin.red / bin.count), int(bin.green / bin.count), int(bin.blue / bin.count));
        result.push_back({PaletteClustering::toOkLab(color), double(bin.count), color});
    }
    return result;
}

size_t nearest(const PaletteClustering::OkLab &lab, const std::vector<PaletteClustering::OkLab> &centers)
{
    size_t best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (size_t i = 0; i < centers.size(); ++i) {
        const double d = PaletteClustering::distance(lab, centers[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Deterministic seeding: the heaviest colour, then each time the colour farthest from the
// chosen ones, weighted by the square root of its count so that small vivid areas count.
std::vector<PaletteClustering::OkLab> seeds(const std::vector<Point> &all, size_t k)
{
    std::vector<PaletteClustering::OkLab> centers;
    const auto heaviest = std::max_element(all.begin(), all.end(), [](const Point &x, const Point &y) { return x.weight < y.weight; });
    centers.push_back(heaviest->lab);
    while (centers.size() < k) {
        double bestScore = 0;
        const Point *best = nullptr;
        for (const Point &point : all) {
            const double d = PaletteClustering::distance(point.lab, centers[nearest(point.lab, centers)]);
            const double score = d * d * std::sqrt(point.weight);
            if (score > bestScore) {
                bestScore = score;
                best = &point;
            }
        }
        if (!best)
            break;
        centers.push_back(best->lab);
    }
    return centers;
}

std::vector<size_t> kMeans(const std::vector<Point> &all, std::vector<PaletteClustering::OkLab> &centers)
{
    std::vector<size_t> owner(all.size(), 0);
    for (int round = 0; round < iterations; ++round) {
        bool moved = false;
        for (size_t i = 0; i < all.size(); ++i) {
            const size_t n = nearest(all[i].lab, centers);
            moved = moved || n != owner[i];
            owner[i] = n;
        }
        if (!moved && round > 0)
            break;
        std::vector<PaletteClustering::OkLab> sums(centers.size());
        std::vector<double> weights(centers.size(), 0);
        for (size_t i = 0; i < all.size(); ++i) {
            PaletteClustering::OkLab &sum = sums[owner[i]];
            sum.l += all[i].lab.l * all[i].weight;
            sum.a += all[i].lab.a * all[i].weight;
            sum.b += all[i].lab.b * all[i].weight;
            weights[owner[i]] += all[i].weight;
        }
        for (size_t c = 0; c < centers.size(); ++c) {
            if (weights[c] > 0)
                centers[c] = {sums[c].l / weights[c], sums[c].a / weights[c], sums[c].b / weights[c]};
        }
    }
    return owner;
}

PaletteCluster clusterOf(const Point &representative, double share)
{
    PaletteCluster cluster;
    cluster.share = share;
    cluster.color = representative.color;
    cluster.lightness = representative.lab.l;
    cluster.a = representative.lab.a;
    cluster.b = representative.lab.b;
    return cluster;
}

PaletteClustering::OkLab labOf(const PaletteCluster &cluster)
{
    return {cluster.lightness, cluster.a, cluster.b};
}

// Folds each group into a larger one that looks the same.
QList<PaletteCluster> merged(QList<PaletteCluster> groups)
{
    std::sort(groups.begin(), groups.end(), [](const PaletteCluster &x, const PaletteCluster &y) { return x.share > y.share; });
    QList<PaletteCluster> kept;
    for (const PaletteCluster &group : groups) {
        const auto same = std::find_if(kept.begin(), kept.end(), [&](const PaletteCluster &k) {
            return PaletteClustering::distance(labOf(k), labOf(group)) < mergeDistance;
        });
        if (same != kept.end())
            same->share += group.share;
        else
            kept.append(group);
    }
    return kept;
}

} // namespace

double PaletteCluster::chroma() const
{
    return std::hypot(a, b);
}

double PaletteCluster::hue() const
{
    const double degrees = std::atan2(b, a) * 180.0 / std::numbers::pi;
    return degrees < 0 ? degrees + 360.0 : degrees;
}

namespace PaletteClustering {

OkLab toOkLab(QRgb color)
{
    const auto &table = linearTable();
    const double r = table[size_t(qRed(color))];
    const double g = table[size_t(qGreen(color))];
    const double b = table[size_t(qBlue(color))];
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s, 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

double distance(const OkLab &x, const OkLab &y)
{
    return std::sqrt((x.l - y.l) * (x.l - y.l) + (x.a - y.a) * (x.a - y.a) + (x.b - y.b) * (x.b - y.b));
}

double contrastRatio(QRgb x, QRgb y)
{
    const auto &table = linearTable();
    const auto luminance = [&table](QRgb c) {
        return 0.2126 * table[size_t(qRed(c))] + 0.7152 * table[size_t(qGreen(c))] + 0.0722 * table[size_t(qBlue(c))];
    };
    const double lx = luminance(x);
    const double ly = luminance(y);
    return (std::max(lx, ly) + 0.05) / (std::min(lx, ly) + 0.05);
}

QImage as32Bit(const QImage &image)
{
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}

int sampleStep(QSize size, int samples)
{
    const double pixels = double(size.width()) * double(size.height());
    return std::max(1, int(std::ceil(std::sqrt(pixels / samples))));
}

QList<PaletteCluster> clusters(const QImage &image, int maxClusters)
{
    if (image.isNull())
        return {};
    const std::vector<Point> all = points(histogram(image));
    double total = 0;
    for (const Point &point : all)
        total += point.weight;
    if (all.empty() || total <= 0)
        return {};

    std::vector<OkLab> centers = seeds(all, std::min(all.size(), size_t(std::max(1, maxClusters))));
    const std::vector<size_t> owner = kMeans(all, centers);

    std::vector<double> weights(centers.size(), 0);
    std::vector<const Point *> heaviest(centers.size(), nullptr);
    for (size_t i = 0; i < all.size(); ++i) {
        weights[owner[i]] += all[i].weight;
        if (!heaviest[owner[i]] || all[i].weight > heaviest[owner[i]]->weight)
            heaviest[owner[i]] = &all[i];
    }
    QList<PaletteCluster> groups;
    for (size_t c = 0; c < centers.size(); ++c) {
        if (heaviest[c])
            groups.append(clusterOf(*heaviest[c], weights[c] / total));
    }
    QList<PaletteCluster> kept;
    for (const PaletteCluster &group : merged(groups)) {
        if (group.share >= minShare || (group.share >= minVividShare && group.chroma() >= vividGroupChroma))
            kept.append(group);
    }
    return kept;
}

} // namespace PaletteClustering
