#include "ReferenceTiledImage.h"

#include "ImageWorkPool.h"
#include "StorageImageLoader.h"

#include <QCoroFuture>
#include <QPointer>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGNode>
#include <QSet>
#include <QtConcurrent>

#include <algorithm>

namespace {

// The textures of the pictures drawn, one per picture, shared by every piece drawn from it and
// freed with the node.
class TileTexturesNode : public QSGNode
{
public:
    ~TileTexturesNode() override { qDeleteAll(textures); }
    QHash<qint64, QSGTexture *> textures;
};

} // namespace

ReferenceTiledImage::ReferenceTiledImage(QQuickItem *parent)
    : QQuickItem(parent)
    , m_made(int(tileCacheBytes / 1024))
{
    setFlag(ItemHasContents);
}

ReferenceTiledImage::~ReferenceTiledImage()
{
    m_cancel.cancel();
    for (const WantedFlag &wanted : std::as_const(m_making))
        wanted->store(false);
}

void ReferenceTiledImage::setUrl(const QUrl &url)
{
    if (m_url == url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
    reload();
}

void ReferenceTiledImage::setMaxPixelSize(int size)
{
    size = std::max(0, size);
    if (m_maxPixelSize == size)
        return;
    m_maxPixelSize = size;
    Q_EMIT maxPixelSizeChanged();
    reload();
}

void ReferenceTiledImage::setVisibleArea(const QRectF &area)
{
    if (m_visibleArea == area)
        return;
    m_visibleArea = area;
    Q_EMIT visibleAreaChanged();
    polish();
}

void ReferenceTiledImage::componentComplete()
{
    QQuickItem::componentComplete();
    reload();
}

void ReferenceTiledImage::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void ReferenceTiledImage::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        polish();
}

void ReferenceTiledImage::reload()
{
    if (!isComponentComplete())
        return;
    m_cancel.cancel();
    m_cancel = CancelToken::create();
    const quint64 request = ++m_request;
    if (m_url.isEmpty()) {
        showImage({}, Null);
        return;
    }
    const std::optional<int> size = m_maxPixelSize > 0 ? std::optional<int>(m_maxPixelSize) : std::nullopt;
    if (const std::optional<QImage> cached = StorageImageLoader::shared().cachedImage(m_url, size)) {
        showImage(*cached, Loading);
        return;
    }
    showImage({}, Loading);
    load(m_url, m_maxPixelSize, m_cancel, request);
}

QCoro::Task<> ReferenceTiledImage::load(QUrl url, int maxPixelSize, CancelToken cancel, quint64 request)
{
    QPointer<ReferenceTiledImage> self(this);
    const std::optional<int> size = maxPixelSize > 0 ? std::optional<int>(maxPixelSize) : std::nullopt;
    const StorageImageResult result = co_await StorageImageLoader::shared().image(url, size, cancel);
    // A cancelled or overtaken load sets nothing.
    if (!self || cancel.isCancelled() || self->m_request != request)
        co_return;
    if (result)
        self->showImage(*result, Loading);
    else if (result.error() == StorageImageError::Cancelled)
        self->showImage({}, Null); // the loader let the load go (the account changed meanwhile)
    else
        self->showImage({}, Error);
}

void ReferenceTiledImage::showImage(const QImage &image, Status status)
{
    const QSize oldSize = m_image.size();
    for (const WantedFlag &wanted : std::as_const(m_making))
        wanted->store(false);
    m_making.clear();
    m_made.clear();
    m_coarsest = QImage();
    ++m_generation;
    m_image = image;
    m_tiles = ReferenceImageTiles(image.size());
    setStatus(status);
    if (oldSize != image.size())
        Q_EMIT sourceSizeChanged();
    polish();
    if (!image.isNull())
        Q_EMIT loaded();
}

void ReferenceTiledImage::setStatus(Status status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

QRectF ReferenceTiledImage::visiblePictureArea() const
{
    const QRectF bounds = boundingRect();
    const QRectF area = m_visibleArea.isEmpty() ? bounds : (m_visibleArea & bounds);
    const double sx = m_image.width() / width();
    const double sy = m_image.height() / height();
    return QRectF(area.x() * sx, area.y() * sy, area.width() * sx, area.height() * sy);
}

int ReferenceTiledImage::wantedLevel() const
{
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const double scale = std::max(width() / m_image.width(), height() / m_image.height()) * ratio;
    return m_tiles.levelFor(scale);
}

QImage ReferenceTiledImage::madeTile(Tile tile) const
{
    if (tile.level == m_tiles.coarsestLevel())
        return m_coarsest;
    const QImage *picture = m_made.object(tile);
    return picture ? *picture : QImage();
}

ReferenceTiledImage::Piece ReferenceTiledImage::piece(Tile tile, Tile from, const QImage &picture) const
{
    const QRect part = m_tiles.sourceRect(tile);
    const QRect whole = m_tiles.sourceRect(from);
    const double step = 1 << from.level;
    const double sx = width() / m_image.width();
    const double sy = height() / m_image.height();
    return Piece{tile, from, picture, QRectF(part.x() * sx, part.y() * sy, part.width() * sx, part.height() * sy),
                 QRectF((part.x() - whole.x()) / step, (part.y() - whole.y()) / step, part.width() / step,
                        part.height() / step)};
}

bool ReferenceTiledImage::addPieces(Tile tile)
{
    if (const QImage own = madeTile(tile); !own.isNull()) {
        m_pieces.push_back(piece(tile, tile, own));
        return true;
    }
    // Zooming out: the finer tiles of the part, when all of them are there.
    if (tile.level > 0) {
        const QList<Tile> finer = m_tiles.covering(tile.level - 1, QRectF(m_tiles.sourceRect(tile)));
        std::vector<Piece> pieces;
        for (const Tile &part : finer) {
            const QImage picture = madeTile(part);
            if (picture.isNull())
                break;
            pieces.push_back(piece(part, part, picture));
        }
        if (pieces.size() == size_t(finer.size())) {
            m_pieces.insert(m_pieces.end(), pieces.begin(), pieces.end());
            return false;
        }
    }
    // Otherwise the nearest coarser tile made, stretched.
    for (Tile from = ReferenceImageTiles::parent(tile); from.level <= m_tiles.coarsestLevel();
         from = ReferenceImageTiles::parent(from)) {
        if (const QImage picture = madeTile(from); !picture.isNull()) {
            m_pieces.push_back(piece(tile, from, picture));
            break;
        }
    }
    return false;
}

void ReferenceTiledImage::updatePolish()
{
    m_pieces.clear();
    if (m_tiles.isEmpty() || width() <= 0 || height() <= 0) {
        update();
        return;
    }
    const int level = wantedLevel();
    const QRectF area = visiblePictureArea();
    const QList<Tile> visible = m_tiles.covering(level, area);
    bool complete = true;
    for (const Tile &tile : visible)
        complete = addPieces(tile) && complete;

    // The coarsest tile first (it stands in for any other), then the visible ones, then a ring
    // of one tile around them for a scroll.
    const double span = ReferenceImageTiles::tileSize << level;
    QList<Tile> wanted{Tile{m_tiles.coarsestLevel(), 0, 0}};
    wanted += visible;
    for (const Tile &tile : m_tiles.covering(level, area.adjusted(-span, -span, span, span))) {
        if (!visible.contains(tile))
            wanted.append(tile);
    }
    requestTiles(wanted);
    if (m_status == Loading || m_status == Ready)
        setStatus(complete ? Ready : Loading);
    update();
}

void ReferenceTiledImage::requestTiles(const QList<Tile> &wanted)
{
    const QSet<Tile> keep(wanted.begin(), wanted.end());
    for (auto it = m_making.begin(); it != m_making.end();) {
        if (keep.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->store(false); // not made at all when it has not started yet
        it = m_making.erase(it);
    }
    // In the order asked; the rest when a tile in the making is done.
    for (const Tile &tile : wanted) {
        if (m_making.size() >= parallelTiles)
            break;
        if (m_making.contains(tile) || !madeTile(tile).isNull())
            continue;
        const WantedFlag flag = std::make_shared<std::atomic_bool>(true);
        m_making.insert(tile, flag);
        makeTile(tile, flag, m_generation);
    }
}

QCoro::Task<> ReferenceTiledImage::makeTile(Tile tile, WantedFlag wanted, quint64 generation)
{
    QPointer<ReferenceTiledImage> self(this);
    const QImage image = m_image;
    const ReferenceImageTiles tiles = m_tiles;
    QFuture<QImage> making = ImageWorkPool::run([image, tiles, tile, wanted] {
        return wanted->load() ? tiles.render(image, tile) : QImage();
    });
    const QImage picture = co_await making;
    if (!self || self->m_generation != generation)
        co_return;
    if (self->m_making.value(tile) == wanted)
        self->m_making.remove(tile);
    if (!picture.isNull() && tile.level == tiles.coarsestLevel())
        self->m_coarsest = picture;
    else if (!picture.isNull())
        self->m_made.insert(tile, new QImage(picture), std::max<qsizetype>(1, picture.sizeInBytes() / 1024));
    self->polish(); // draws it, and starts the next tile
}

QSGNode *ReferenceTiledImage::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    if (m_pieces.empty() || !window()) {
        delete oldNode;
        return nullptr;
    }
    auto *root = static_cast<TileTexturesNode *>(oldNode);
    if (!root)
        root = new TileTexturesNode;
    // Textures of pictures still drawn carry over; the others go once no node uses them.
    QHash<qint64, QSGTexture *> textures;
    for (const Piece &piece : m_pieces) {
        const qint64 key = piece.picture.cacheKey();
        if (textures.contains(key))
            continue;
        QSGTexture *texture = root->textures.take(key);
        textures.insert(key, texture ? texture : window()->createTextureFromImage(piece.picture));
    }
    QSGNode *child = root->firstChild();
    for (const Piece &piece : m_pieces) {
        auto *node = static_cast<QSGImageNode *>(child);
        const bool added = !node;
        if (added) {
            node = window()->createImageNode();
            node->setOwnsTexture(false);
        }
        node->setTexture(textures.value(piece.picture.cacheKey()));
        node->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
        node->setRect(piece.target);
        node->setSourceRect(piece.source);
        // Added once complete: the software renderer reads a node as it joins the tree.
        if (added)
            root->appendChildNode(node);
        child = node->nextSibling();
    }
    while (child) {
        QSGNode *next = child->nextSibling();
        root->removeChildNode(child);
        delete child;
        child = next;
    }
    qDeleteAll(root->textures);
    root->textures = textures;
    return root;
}
