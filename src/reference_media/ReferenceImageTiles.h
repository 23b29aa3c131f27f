#pragma once

#include <QHashFunctions>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSize>

// The pyramid of square tiles a large picture is drawn from, so that a view hands the renderer
// only the few small pictures it shows instead of the whole picture. Level 0 holds the picture
// at its own size, each level above at half the size of the one below; every level is cut into
// squares of `tileSize` pixels from its top-left corner (those at the right and bottom edges are
// smaller). The coarsest level holds the whole picture in one tile.
class ReferenceImageTiles
{
public:
    static constexpr int tileSize = 512;

    struct Tile
    {
        int level = 0;
        int column = 0;
        int row = 0;
        friend bool operator==(const Tile &, const Tile &) = default;
    };

    explicit ReferenceImageTiles(QSize imageSize = {});

    QSize imageSize() const { return m_imageSize; }
    bool isEmpty() const { return m_imageSize.isEmpty(); }
    // The level that holds the whole picture in one tile.
    int coarsestLevel() const { return m_coarsestLevel; }
    // The coarsest level whose pixels are still no larger than the drawn ones, for a picture
    // drawn at `scale` device pixels per picture pixel (0 when it is drawn at its size or larger).
    int levelFor(double scale) const;
    // The part of the picture a tile shows, in picture pixels.
    QRect sourceRect(Tile tile) const;
    // The size of a tile's own picture.
    QSize pixelSize(Tile tile) const;
    // The tiles of `level` that meet `area` (picture pixels), row by row.
    QList<Tile> covering(int level, const QRectF &area) const;
    // The tile of the next coarser level that holds `tile`.
    static Tile parent(Tile tile);

    // A tile's picture made from the whole picture: its part, each pixel the mean of the
    // picture's pixels it stands for (of 16 of them, evenly spread, above level 2). Any thread
    // may call it.
    QImage render(const QImage &image, Tile tile) const;

private:
    QSize m_imageSize;
    int m_coarsestLevel = 0;
};

inline size_t qHash(const ReferenceImageTiles::Tile &tile, size_t seed = 0) noexcept
{
    return qHashMulti(seed, tile.level, tile.column, tile.row);
}
