#include "LayoutMeasures.h"

#include "PaletteClustering.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A step in lightness (0…255) this large between neighbouring samples is an edge.
constexpr int edgeStep = 24;
// Blocks of block × block samples; a block whose lightness varies less than flatRange is flat.
constexpr int block = 8;
constexpr int flatRange = 8;
// Mirrored blocks whose mean lightness differs less than this look alike.
constexpr int mirrorTolerance = 6;
constexpr double symmetricShare = 0.85;
constexpr double airyEdges = 0.04;
constexpr double denseEdges = 0.10;

struct LumaGrid
{
    int width = 0;
    int height = 0;
    std::vector<int> values;

    int at(int x, int y) const { return values[size_t(y) * size_t(width) + size_t(x)]; }
};

LumaGrid grid(const QImage &source)
{
    const QImage image = PaletteClustering::as32Bit(source);
    const int step = PaletteClustering::sampleStep(image.size(), 160'000);
    LumaGrid g;
    g.width = (image.width() + step - 1) / step;
    g.height = (image.height() + step - 1) / step;
    g.values.reserve(size_t(g.width) * size_t(g.height));
    for (int y = 0; y < g.height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(std::min(image.height() - 1, y * step)));
        for (int x = 0; x < g.width; ++x)
            g.values.push_back(qGray(line[std::min(image.width() - 1, x * step)]));
    }
    return g;
}

double edgeShare(const LumaGrid &g)
{
    if (g.width < 2 || g.height < 2)
        return 0;
    qint64 edges = 0;
    for (int y = 0; y + 1 < g.height; ++y) {
        for (int x = 0; x + 1 < g.width; ++x) {
            const int here = g.at(x, y);
            if (std::abs(here - g.at(x + 1, y)) >= edgeStep || std::abs(here - g.at(x, y + 1)) >= edgeStep)
                ++edges;
        }
    }
    return double(edges) / (double(g.width - 1) * double(g.height - 1));
}

struct BlockStats
{
    int columns = 0;
    int rows = 0;
    std::vector<int> means;
    qint64 flat = 0;
};

BlockStats blocks(const LumaGrid &g)
{
    BlockStats stats;
    stats.columns = g.width / block;
    stats.rows = g.height / block;
    for (int by = 0; by < stats.rows; ++by) {
        for (int bx = 0; bx < stats.columns; ++bx) {
            int low = 255;
            int high = 0;
            int sum = 0;
            for (int y = by * block; y < (by + 1) * block; ++y) {
                for (int x = bx * block; x < (bx + 1) * block; ++x) {
                    const int v = g.at(x, y);
                    low = std::min(low, v);
                    high = std::max(high, v);
                    sum += v;
                }
            }
            stats.means.push_back(sum / (block * block));
            if (high - low < flatRange)
                ++stats.flat;
        }
    }
    return stats;
}

bool mirrored(const BlockStats &stats)
{
    if (stats.columns < 2 || stats.rows < 1)
        return false;
    qint64 alike = 0;
    qint64 pairs = 0;
    for (int y = 0; y < stats.rows; ++y) {
        for (int x = 0; x < stats.columns / 2; ++x) {
            const int left = stats.means[size_t(y * stats.columns + x)];
            const int right = stats.means[size_t(y * stats.columns + stats.columns - 1 - x)];
            alike += std::abs(left - right) < mirrorTolerance ? 1 : 0;
            ++pairs;
        }
    }
    return pairs > 0 && double(alike) / double(pairs) >= symmetricShare;
}

} // namespace

LayoutMeasures LayoutMeasures::measure(const QImage &image)
{
    LayoutMeasures measures;
    if (image.isNull())
        return measures;
    const LumaGrid g = grid(image);
    measures.edgeRatio = edgeShare(g);
    const BlockStats stats = blocks(g);
    if (!stats.means.empty())
        measures.whitespaceRatio = double(stats.flat) / double(stats.means.size());
    measures.symmetric = mirrored(stats);
    return measures;
}

QString LayoutMeasures::density() const
{
    if (edgeRatio < airyEdges)
        return QStringLiteral("airy");
    if (edgeRatio < denseEdges)
        return QStringLiteral("balanced");
    return QStringLiteral("dense");
}
