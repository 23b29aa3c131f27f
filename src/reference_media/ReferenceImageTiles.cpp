#include "ReferenceImageTiles.h"

#include <algorithm>
#include <cmath>
#include <vector>

ReferenceImageTiles::ReferenceImageTiles(QSize imageSize)
    : m_imageSize(imageSize)
{
    int longest = std::max(imageSize.width(), imageSize.height());
    while (longest > tileSize) {
        longest = (longest + 1) / 2;
        ++m_coarsestLevel;
    }
}

int ReferenceImageTiles::levelFor(double scale) const
{
    if (!(scale > 0) || scale >= 1)
        return 0;
    const int level = int(std::floor(std::log2(1 / scale) + 1e-9));
    return std::clamp(level, 0, m_coarsestLevel);
}

QRect ReferenceImageTiles::sourceRect(Tile tile) const
{
    const int span = tileSize << tile.level;
    return QRect(tile.column * span, tile.row * span, span, span) & QRect(QPoint(0, 0), m_imageSize);
}

QSize ReferenceImageTiles::pixelSize(Tile tile) const
{
    const QRect source = sourceRect(tile);
    const int step = 1 << tile.level;
    return QSize((source.width() + step - 1) / step, (source.height() + step - 1) / step);
}

QList<ReferenceImageTiles::Tile> ReferenceImageTiles::covering(int level, const QRectF &area) const
{
    const QRectF within = area & QRectF(QPointF(0, 0), QSizeF(m_imageSize));
    if (within.isEmpty())
        return {};
    const double span = tileSize << level;
    const int first = int(std::floor(within.left() / span));
    const int last = int(std::ceil(within.right() / span)) - 1;
    const int top = int(std::floor(within.top() / span));
    const int bottom = int(std::ceil(within.bottom() / span)) - 1;
    QList<Tile> tiles;
    for (int row = top; row <= bottom; ++row) {
        for (int column = first; column <= last; ++column)
            tiles.append(Tile{level, column, row});
    }
    return tiles;
}

ReferenceImageTiles::Tile ReferenceImageTiles::parent(Tile tile)
{
    return Tile{tile.level + 1, tile.column / 2, tile.row / 2};
}

namespace {

// The places read in a row (or column) of `length` pixels cut into blocks of 2^level: every
// pixel of a block up to level 2, beyond that 4 evenly spread ones (at least one per block), so
// that a tile costs the same to make at any level.
std::vector<int> samplePlaces(int length, int level)
{
    const int block = 1 << level;
    const int step = std::max(1, block / 4);
    std::vector<int> places;
    for (int start = 0; start < length; start += block) {
        const int end = std::min(start + block, length);
        const int first = std::min(start + step / 2, end - 1);
        for (int place = first; place < end; place += step)
            places.push_back(place);
    }
    return places;
}

// Each pixel the mean of the pixels read in its 2^level × 2^level square of `part`,
// premultiplied. Written out rather than QImage::scaled, which splits large scalings into jobs
// on Qt's global pool and waits for them: the GUI thread's painting waits on that pool too.
QImage boxReduced(const QImage &part, int level, QSize size)
{
    const bool alpha = part.hasAlphaChannel();
    const bool premultiplied = part.format() != QImage::Format_ARGB32;
    QImage reduced(size, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const std::vector<int> columns = samplePlaces(part.width(), level);
    const std::vector<int> rows = samplePlaces(part.height(), level);
    // Per output pixel: alpha, red, green, blue and the number of pixels read.
    std::vector<quint32> sums(size_t(size.width()) * 5);
    auto row = rows.begin();
    for (int y = 0; y < size.height(); ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (; row != rows.end() && (*row >> level) == y; ++row) {
            const auto *line = reinterpret_cast<const QRgb *>(part.constScanLine(*row));
            for (const int x : columns) {
                const QRgb pixel = premultiplied ? line[x] : qPremultiply(line[x]);
                quint32 *sum = &sums[size_t(x >> level) * 5];
                sum[0] += qAlpha(pixel);
                sum[1] += qRed(pixel);
                sum[2] += qGreen(pixel);
                sum[3] += qBlue(pixel);
                ++sum[4];
            }
        }
        auto *out = reinterpret_cast<QRgb *>(reduced.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const quint32 *sum = &sums[size_t(x) * 5];
            const quint32 count = std::max<quint32>(1, sum[4]);
            const auto mean = [count](quint32 total) { return int((total + count / 2) / count); };
            out[x] = qRgba(mean(sum[1]), mean(sum[2]), mean(sum[3]), alpha ? mean(sum[0]) : 255);
        }
    }
    return reduced;
}

bool isFourBytesARGB(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

QImage ReferenceImageTiles::render(const QImage &image, Tile tile) const
{
    const QRect source = sourceRect(tile);
    if (image.size() != m_imageSize || source.isEmpty())
        return {};
    if (tile.level == 0)
        return image.copy(source);
    if (!isFourBytesARGB(image.format())) {
        const QImage::Format wide = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        return boxReduced(image.copy(source).convertToFormat(wide), tile.level, pixelSize(tile));
    }
    // The part is read in place: no copy of a tile's whole share of a large picture.
    const QImage part(image.constBits() + qsizetype(source.y()) * image.bytesPerLine() + qsizetype(source.x()) * 4,
                      source.width(), source.height(), image.bytesPerLine(), image.format());
    return boxReduced(part, tile.level, pixelSize(tile));
}
