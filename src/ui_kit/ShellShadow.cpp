#include "ShellShadow.h"

#include "PictureFiltering.h"

#include <QHash>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Four floats side by side (a GCC/Clang vector): each lane adds, subtracts and divides as a
// lone float would, so the picture is the same to the bit as one column at a time.
using Floats = float __attribute__((vector_size(16)));
constexpr int lanes = 4;

Floats loadFloats(const float *at)
{
    Floats value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void storeFloats(float *at, Floats value)
{
    std::memcpy(at, &value, sizeof value);
}

// One pass of a running-average blur of radius `k` down each column of a `width`-wide grid,
// all columns side by side: the grid is read row after row, in the order it lies in memory,
// and each column's sums come out as a column at a time would. Rows beyond the grid count as
// zeros (a row of them, so that every step adds and takes away alike).
void blurColumns(std::vector<float> &values, int width, int height, int k, std::vector<float> &source,
                 std::vector<float> &sums, std::vector<float> &zeros)
{
    source = values;
    sums.assign(size_t(width), 0.0f);
    zeros.assign(size_t(width), 0.0f);
    const float count = float(2 * k + 1);
    const Floats counts = {count, count, count, count};
    const auto row = [&](int y) { return y >= 0 && y < height ? source.data() + size_t(y) * size_t(width) : zeros.data(); };
    const int whole = width - width % lanes;
    for (int i = 0; i <= k && i < height; ++i) {
        const float *in = row(i);
        for (int x = 0; x < width; ++x)
            sums[size_t(x)] += in[x];
    }
    for (int y = 0; y < height; ++y) {
        float *target = values.data() + size_t(y) * size_t(width);
        const float *added = row(y + k + 1);
        const float *dropped = row(y - k);
        float *sum = sums.data();
        int x = 0;
        for (; x < whole; x += lanes) {
            const Floats current = loadFloats(sum + x);
            storeFloats(target + x, current / counts);
            storeFloats(sum + x, current + (loadFloats(added + x) - loadFloats(dropped + x)));
        }
        for (; x < width; ++x) {
            target[x] = sum[x] / count;
            sum[x] += added[x] - dropped[x];
        }
    }
}

// Swaps the rows and columns of a square grid, in tiles that stay in the cache.
void transpose(std::vector<float> &values, int side)
{
    constexpr int tile = 32;
    for (int y0 = 0; y0 < side; y0 += tile) {
        for (int x0 = y0; x0 < side; x0 += tile) {
            for (int y = y0; y < std::min(y0 + tile, side); ++y) {
                for (int x = std::max(x0, y + 1); x < std::min(x0 + tile, side); ++x)
                    std::swap(values[size_t(y) * size_t(side) + size_t(x)], values[size_t(x) * size_t(side) + size_t(y)]);
            }
        }
    }
}

QImage makePicture(int radius, int blur, const QColor &color)
{
    const int corner = ShellShadow::cornerSide(radius, blur);
    const int side = 2 * corner + 1;
    QImage shape(side, side, QImage::Format_Alpha8);
    shape.fill(0);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // Grown by half the blur and faded over the other half: dark right at the edge, gone
        // `blur` beyond it.
        const int grow = blur / 2;
        const QRectF body(blur - grow, blur - grow, side - 2 * (blur - grow), side - 2 * (blur - grow));
        painter.drawRoundedRect(body, radius + grow, radius + grow);
    }

    std::vector<float> alpha(size_t(side) * size_t(side));
    for (int y = 0; y < side; ++y) {
        const uchar *row = shape.constScanLine(y);
        for (int x = 0; x < side; ++x)
            alpha[size_t(y * side + x)] = row[x] / 255.0f;
    }
    // Three box passes each way come close to a gaussian that fades out over the rest. A pass
    // along the rows is one down the columns of the grid turned on its side.
    const int fade = blur - blur / 2;
    const int k = std::max(1, (fade + 2) / 3);
    std::vector<float> scratch;
    std::vector<float> sums;
    std::vector<float> zeros;
    for (int pass = 0; pass < 3 && fade > 0; ++pass) {
        transpose(alpha, side);
        blurColumns(alpha, side, side, k, scratch, sums, zeros);
        transpose(alpha, side);
        blurColumns(alpha, side, side, k, scratch, sums, zeros);
    }

    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    const float opacity = float(color.alphaF());
    const int red = color.red();
    const int green = color.green();
    const int blue = color.blue();
    for (int y = 0; y < side; ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const float *values = alpha.data() + size_t(y) * size_t(side);
        // Most neighbours alike (clear outside, full inside) share the last one's pixel.
        float last = -1;
        QRgb pixel = 0;
        for (int x = 0; x < side; ++x) {
            const float a = std::clamp(values[x] * opacity, 0.0f, 1.0f);
            if (a != last) {
                last = a;
                pixel = qRgba(qRound(red * a), qRound(green * a), qRound(blue * a), qRound(255 * a));
            }
            row[x] = pixel;
        }
    }
    return picture;
}

// Rounds a position to whole device pixels, so neighbouring patches meet without a seam.
qreal snap(qreal value, qreal ratio)
{
    return std::round(value * ratio) / ratio;
}

// The picture kept under `key`, made (and kept) the first time; the pictures kept are forgotten
// all at once past `limit`.
template<typename Make>
QImage cached(QHash<QString, QImage> &pictures, qsizetype limit, const QString &key, Make make)
{
    if (const auto found = pictures.constFind(key); found != pictures.constEnd())
        return *found;
    if (pictures.size() > limit)
        pictures.clear();
    const QImage made = make();
    pictures.insert(key, made);
    return made;
}

// Which picture each of the nine patches is drawn from, in reading order: the corners and the
// middle from the square, the left and right edges from its rows, the top and bottom from its
// columns.
std::array<ShellShadow::PatchPicture, 9> pictureOfEachPatch()
{
    using P = ShellShadow::PatchPicture;
    return {P::Corners, P::Columns, P::Corners, P::Rows, P::Corners, P::Rows, P::Corners, P::Columns, P::Corners};
}

// How far into its picture the longest edge drawn from `kind` reaches: the rows' height, the
// columns' width.
qreal longestEdge(const std::array<ShellShadow::Patch, 9> &layout, ShellShadow::PatchPicture kind)
{
    qreal longest = 0;
    for (const ShellShadow::Patch &patch : layout) {
        if (patch.picture == kind)
            longest = std::max(longest, kind == ShellShadow::PatchPicture::Rows ? patch.source.bottom() : patch.source.right());
    }
    return longest;
}

} // namespace

ShellShadow::ShellShadow(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void ShellShadow::setCornerRadius(qreal radius)
{
    radius = std::max<qreal>(0, radius);
    if (m_cornerRadius == radius)
        return;
    m_cornerRadius = radius;
    Q_EMIT cornerRadiusChanged();
    changed();
}

void ShellShadow::setBlur(qreal blur)
{
    blur = std::max<qreal>(0, blur);
    if (m_blur == blur)
        return;
    m_blur = blur;
    Q_EMIT blurChanged();
    changed();
}

void ShellShadow::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    changed();
}

void ShellShadow::setOffsetY(qreal offset)
{
    if (m_offsetY == offset)
        return;
    m_offsetY = offset;
    Q_EMIT offsetYChanged();
    update();
}

void ShellShadow::setHollow(bool hollow)
{
    if (m_hollow == hollow)
        return;
    m_hollow = hollow;
    Q_EMIT hollowChanged();
    update();
}

void ShellShadow::changed()
{
    m_pictureDirty = true;
    update();
}

void ShellShadow::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        changed();
}

QImage ShellShadow::picture(int radius, int blur, const QColor &color)
{
    static QHash<QString, QImage> pictures;
    const QString key = QStringLiteral("%1|%2|%3").arg(radius).arg(blur).arg(color.name(QColor::HexArgb));
    return cached(pictures, 64, key, [&] { return makePicture(radius, blur, color); });
}

QSGNode *ShellShadow::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    if (!window() || width() <= 0 || height() <= 0 || m_color.alpha() == 0) {
        delete oldNode;
        return nullptr;
    }
    const qreal ratio = window()->effectiveDevicePixelRatio();
    const int radius = int(std::lround(std::min({m_cornerRadius, width() / 2, height() / 2}) * ratio));
    const int blur = int(std::lround(m_blur * ratio));
    const std::array<Patch, 9> layout = patches({size(), m_cornerRadius, m_blur, m_offsetY, m_hollow}, ratio);
    const int rowsLength = edgePictureLength(longestEdge(layout, PatchPicture::Rows));
    const int columnsLength = edgePictureLength(longestEdge(layout, PatchPicture::Columns));

    if (m_pictureDirty || rowsLength > m_rowsLength || columnsLength > m_columnsLength) {
        delete oldNode;
        oldNode = nullptr;
        m_pictureDirty = false;
    }
    QSGNode *root = oldNode;
    if (!root) {
        root = new QSGNode;
        // The patches share three pictures; the first patch drawn from each frees it.
        const std::array<QSGTexture *, 3> textures{
            window()->createTextureFromImage(picture(radius, blur, m_color)),
            window()->createTextureFromImage(edgePicture(radius, blur, m_color, Qt::Vertical, rowsLength)),
            window()->createTextureFromImage(edgePicture(radius, blur, m_color, Qt::Horizontal, columnsLength))};
        m_rowsLength = rowsLength;
        m_columnsLength = columnsLength;
        const std::array<PatchPicture, 9> drawnFrom = pictureOfEachPatch();
        std::array<bool, 3> owned{};
        for (const PatchPicture from : drawnFrom) {
            const auto index = size_t(from);
            QSGImageNode *patch = window()->createImageNode();
            patch->setTexture(textures[index]);
            patch->setOwnsTexture(!std::exchange(owned[index], true));
            root->appendChildNode(patch);
        }
    }

    auto *patch = static_cast<QSGImageNode *>(root->firstChild());
    for (const Patch &placed : layout) {
        patch->setFiltering(pictureFiltering(placed.source, placed.rect, ratio));
        patch->setRect(placed.rect);
        patch->setSourceRect(placed.source);
        patch = static_cast<QSGImageNode *>(patch->nextSibling());
    }
    return root;
}

int ShellShadow::edgePictureLength(qreal pixels)
{
    int length = shortestEdgeLength;
    while (length < pixels && length < edgeLength)
        length *= 2;
    return length;
}

std::array<ShellShadow::Patch, 9> ShellShadow::patches(const Shape &shape, qreal ratio)
{
    const QRectF bounds(QPointF(0, 0), shape.size);
    const int radius = int(std::lround(std::min({shape.cornerRadius, bounds.width() / 2, bounds.height() / 2}) * ratio));
    const int corner = cornerSide(radius, int(std::lround(shape.blur * ratio)));

    // The picture's shape sits `blur` inside its edge: the shadow covers the item grown by it.
    const QRectF outer = bounds.adjusted(-shape.blur, -shape.blur, shape.blur, shape.blur).translated(0, shape.offsetY);
    const qreal cornerPoints = std::min({corner / ratio, outer.width() / 2, outer.height() / 2});
    const std::array<qreal, 4> xs{snap(outer.left(), ratio), snap(outer.left() + cornerPoints, ratio),
                                  snap(outer.right() - cornerPoints, ratio), snap(outer.right(), ratio)};
    const std::array<qreal, 4> ys{snap(outer.top(), ratio), snap(outer.top() + cornerPoints, ratio),
                                  snap(outer.bottom() - cornerPoints, ratio), snap(outer.bottom(), ratio)};
    const std::array<qreal, 4> sources{0, qreal(corner), qreal(corner + 1), qreal(2 * corner + 1)};

    // The middle lies inside the shape's straight edges (its corners are within the corner
    // patches), so an opaque shape covers it unless the offset moves it out from under it.
    const QRectF middle(QPointF(xs[1], ys[1]), QPointF(xs[2], ys[2]));
    const bool middleHidden = shape.hollow && bounds.contains(middle);
    // An edge at its own length in pixels, when its picture is that long.
    const auto along = [ratio](qreal points) {
        const qreal pixels = std::round(points * ratio);
        return pixels <= edgeLength ? pixels : qreal(edgeLength);
    };

    const std::array<PatchPicture, 9> drawnFrom = pictureOfEachPatch();
    std::array<Patch, 9> out;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int index = row * 3 + column;
            Patch &patch = out[size_t(index)];
            patch.picture = drawnFrom[size_t(index)];
            const bool skipped = middleHidden && row == 1 && column == 1;
            patch.rect = skipped ? QRectF() : QRectF(QPointF(xs[column], ys[row]), QPointF(xs[column + 1], ys[row + 1]));
            patch.source = QRectF(QPointF(sources[column], sources[row]), QPointF(sources[column + 1], sources[row + 1]));
            if (patch.picture == PatchPicture::Rows)
                patch.source = QRectF(sources[column], 0, corner, along(patch.rect.height()));
            else if (patch.picture == PatchPicture::Columns)
                patch.source = QRectF(0, sources[row], along(patch.rect.width()), corner);
        }
    }
    return out;
}

namespace {

// `square`'s middle row (`corner` down) repeated `length` times for the left and right edges,
// which run down; its middle column repeated as many times across for the top and bottom ones.
QImage makeEdgePicture(const QImage &square, int corner, Qt::Orientation orientation, int length)
{
    const int side = square.width();
    const bool down = orientation == Qt::Vertical;
    QImage made(down ? side : length, down ? length : side, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < made.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(made.scanLine(y));
        if (down)
            std::memcpy(row, square.constScanLine(corner), size_t(side) * sizeof(QRgb));
        else
            std::fill_n(row, made.width(), reinterpret_cast<const QRgb *>(square.constScanLine(y))[corner]);
    }
    return made;
}

} // namespace

QImage ShellShadow::edgePicture(int radius, int blur, const QColor &color, Qt::Orientation orientation, int length)
{
    static QHash<QString, QImage> pictures; // each up to a few hundred KB
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(radius)
                            .arg(blur)
                            .arg(color.name(QColor::HexArgb))
                            .arg(int(orientation))
                            .arg(length);
    return cached(pictures, 16, key, [&] {
        return makeEdgePicture(picture(radius, blur, color), cornerSide(radius, blur), orientation, length);
    });
}
