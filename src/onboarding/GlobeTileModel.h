#pragma once

#include "GlobePlacement.h"
#include "GlobeTile.h"

#include <QAbstractListModel>
#include <QList>
#include <QMatrix4x4>
#include <qqmlintegration.h>

// The welcome globe's tiles as the view draws them, one row per tile in id order. A tile's item
// keeps the size it has on the rim ("baseWidth" × "baseHeight", so its rounded picture is made
// once); "turn" scales it to its placement and turns it to face outwards in perspective about
// its centre. Every frame updates the placements of all rows at once.
class GlobeTileModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The globe controller owns its tiles")

public:
    enum Role {
        TileIdRole = Qt::UserRole + 1,
        PictureRole,
        BaseWidthRole,
        BaseHeightRole,
        CenterXRole,
        CenterYRole,
        DepthRole,
        TileOpacityRole,
        TurnRole,
        SquishesRole,
    };

    // How strongly the turn foreshortens: the eye stands max(width, height) / 0.4 in front.
    static constexpr double perspective = 0.4;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<GlobeTile> &tiles() const { return m_tiles; }
    void setTiles(QList<GlobeTile> tiles, double radius);
    // The same tiles on a globe of another radius.
    void setRadius(double radius);
    // One placement per tile, in tile order.
    void place(const QList<GlobePlacement> &placements);
    void setSquishes(int tileID, int count);

    // The tile's size on the rim (perspective factor 1) for a globe of `radius`.
    static QSizeF baseSize(const QSizeF &imageSize, double radius);
    // Scales an item of `size` about its centre by the placement's factor, then turns it by
    // atan2(x, z) about the vertical and −asin(y) about the horizontal axis, in perspective.
    static QMatrix4x4 turn(const GlobePlacement &placement, const QSizeF &size);
    // 0.12 + 0.88 · t^1.6 with t = (depth + 1) / 2.
    static double opacity(double depth);

private:
    struct Row
    {
        GlobePlacement placement;
        QSizeF base;
        QMatrix4x4 turn;
        int squishes = 0;
    };

    QList<GlobeTile> m_tiles;
    QList<Row> m_rows;
};
