#pragma once

#include "CancelToken.h"
#include "ReferenceImageTiles.h"

#include <QCache>
#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QQuickItem>
#include <QUrl>
#include <qqmlintegration.h>

#include <atomic>
#include <memory>
#include <vector>

// A remote picture of up to many megapixels, loaded through the kit's StorageImageLoader and
// stretched over the item, of which only the part inside `visibleArea` is drawn. The renderer
// never gets the whole picture: it draws the tiles (ReferenceImageTiles) of the level that
// matches the drawn size, made on the kit's ImageWorkPool, for the visible part only, and the
// tiles around it are made ahead for a scroll, a few at a time. Until a tile is ready its part is drawn from a
// coarser tile already made, at worst the whole picture in one tile.
//
// `status` follows Image: Loading while the picture is fetched or the visible tiles are still
// being made, Ready when they show, Error when the picture could not be had. `loaded()` is
// emitted once per decoded picture, when `sourceSize` holds its size.
class ReferenceTiledImage : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    // Longest side of the decoded picture in pixels; 0: the picture is not downsampled.
    Q_PROPERTY(int maxPixelSize READ maxPixelSize WRITE setMaxPixelSize NOTIFY maxPixelSizeChanged)
    // The part of the item that shows, in item coordinates; empty: all of it.
    Q_PROPERTY(QRectF visibleArea READ visibleArea WRITE setVisibleArea NOTIFY visibleAreaChanged)
    Q_PROPERTY(QSize sourceSize READ sourceSize NOTIFY sourceSizeChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)

public:
    enum Status { Null, Ready, Loading, Error };
    Q_ENUM(Status)

    // Tiles kept for scrolling back (the coarsest tile is kept besides).
    static constexpr qint64 tileCacheBytes = 96LL * 1024 * 1024;
    // Tiles made at the same time: the pool keeps threads free for the interface's other
    // pictures, and a tile asked for later is made soon after its turn.
    static constexpr int parallelTiles = 2;

    explicit ReferenceTiledImage(QQuickItem *parent = nullptr);
    ~ReferenceTiledImage() override;

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    int maxPixelSize() const { return m_maxPixelSize; }
    void setMaxPixelSize(int size);
    QRectF visibleArea() const { return m_visibleArea; }
    void setVisibleArea(const QRectF &area);
    QSize sourceSize() const { return m_image.size(); }
    Status status() const { return m_status; }

    // What the next frame draws: each visible tile's place, from which tile's picture (itself
    // or a coarser one standing in) and which part of that picture.
    struct Piece
    {
        ReferenceImageTiles::Tile tile;
        ReferenceImageTiles::Tile drawnFrom;
        QImage picture;
        QRectF target;
        QRectF source;
    };
    const std::vector<Piece> &pieces() const { return m_pieces; }

Q_SIGNALS:
    void urlChanged();
    void maxPixelSizeChanged();
    void visibleAreaChanged();
    void sourceSizeChanged();
    void statusChanged();
    void loaded();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    using Tile = ReferenceImageTiles::Tile;
    using WantedFlag = std::shared_ptr<std::atomic_bool>;

    void reload();
    QCoro::Task<> load(QUrl url, int maxPixelSize, CancelToken cancel, quint64 request);
    void showImage(const QImage &image, Status status);
    void setStatus(Status status);
    // The visible part in picture pixels.
    QRectF visiblePictureArea() const;
    int wantedLevel() const;
    // The picture of a tile made already, or null.
    QImage madeTile(Tile tile) const;
    // `tile`'s place, drawn from the part of `from`'s picture that covers it.
    Piece piece(Tile tile, Tile from, const QImage &picture) const;
    // Adds what draws `tile`: its own picture (true), or stand-ins while it is being made.
    bool addPieces(Tile tile);
    void requestTiles(const QList<Tile> &wanted);
    QCoro::Task<> makeTile(Tile tile, WantedFlag wanted, quint64 generation);

    QUrl m_url;
    int m_maxPixelSize = 0;
    QRectF m_visibleArea;
    Status m_status = Null;
    CancelToken m_cancel;
    quint64 m_request = 0;

    QImage m_image;
    ReferenceImageTiles m_tiles;
    // Bumped with each picture: tiles still being made for an earlier one are dropped.
    quint64 m_generation = 0;
    QImage m_coarsest;
    QCache<Tile, QImage> m_made;
    QHash<Tile, WantedFlag> m_making;
    std::vector<Piece> m_pieces;
};
