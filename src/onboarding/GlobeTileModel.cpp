#include "GlobeTileModel.h"

#include "GlobeGeometry.h"

#include <algorithm>
#include <cmath>

int GlobeTileModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_tiles.size());
}

QVariant GlobeTileModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_tiles.size())
        return {};
    const GlobeTile &tile = m_tiles.at(index.row());
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case TileIdRole: return tile.id;
    case PictureRole: return tile.image;
    case BaseWidthRole: return row.base.width();
    case BaseHeightRole: return row.base.height();
    case CenterXRole: return row.placement.center.x();
    case CenterYRole: return row.placement.center.y();
    case DepthRole: return row.placement.depth;
    case TileOpacityRole: return opacity(row.placement.depth);
    case TurnRole: return row.turn;
    case SquishesRole: return row.squishes;
    default: return {};
    }
}

QHash<int, QByteArray> GlobeTileModel::roleNames() const
{
    return {{TileIdRole, "tileId"},       {PictureRole, "picture"},     {BaseWidthRole, "baseWidth"},
            {BaseHeightRole, "baseHeight"}, {CenterXRole, "centerX"},     {CenterYRole, "centerY"},
            {DepthRole, "depth"},         {TileOpacityRole, "tileOpacity"},
            {TurnRole, "turn"},           {SquishesRole, "squishes"}};
}

void GlobeTileModel::setTiles(QList<GlobeTile> tiles, double radius)
{
    beginResetModel();
    m_tiles = std::move(tiles);
    m_rows = QList<Row>(m_tiles.size());
    for (int i = 0; i < m_tiles.size(); ++i)
        m_rows[i].base = baseSize(m_tiles.at(i).image.size(), radius);
    endResetModel();
}

void GlobeTileModel::setRadius(double radius)
{
    if (m_rows.isEmpty())
        return;
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i].base = baseSize(m_tiles.at(i).image.size(), radius);
    Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {BaseWidthRole, BaseHeightRole});
}

void GlobeTileModel::place(const QList<GlobePlacement> &placements)
{
    const qsizetype count = std::min(placements.size(), m_rows.size());
    if (count == 0)
        return;
    for (qsizetype i = 0; i < count; ++i) {
        Row &row = m_rows[i];
        row.placement = placements.at(i);
        row.turn = turn(row.placement, row.base);
    }
    static const QList<int> moving{CenterXRole, CenterYRole, DepthRole, TileOpacityRole, TurnRole};
    Q_EMIT dataChanged(index(0), index(int(count) - 1), moving);
}

void GlobeTileModel::setSquishes(int tileID, int count)
{
    for (int i = 0; i < m_tiles.size(); ++i) {
        if (m_tiles.at(i).id != tileID || m_rows.at(i).squishes == count)
            continue;
        m_rows[i].squishes = count;
        Q_EMIT dataChanged(index(i), index(i), {SquishesRole});
    }
}

QSizeF GlobeTileModel::baseSize(const QSizeF &imageSize, double radius)
{
    const double aspect = std::sqrt(GlobeGeometry::clampedAspect(imageSize));
    const double edge = GlobeGeometry::tileSizeFactor * radius;
    return {edge * aspect, edge / aspect};
}

QMatrix4x4 GlobeTileModel::turn(const GlobePlacement &placement, const QSizeF &size)
{
    const GlobeVector &p = placement.projected;
    const double yaw = std::atan2(p.x, p.z);
    const double pitch = -std::asin(std::clamp(p.y, -1.0, 1.0));
    const double s = placement.scale;
    // The turn in screen axes (y down): about the vertical axis first, then the horizontal.
    const double cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
    // Rows of Rx(pitch) · Ry(yaw) with y flipped on both sides, times the scale s.
    const double r[3][3] = {{cy * s, 0, sy * s},
                            {-sp * sy * s, cp * s, sp * cy * s},
                            {-cp * sy * s, -sp * s, cp * cy * s}};
    const double eye = std::max({size.width() * s, size.height() * s, 1.0}) / perspective;
    const double cx = size.width() / 2, cyCentre = size.height() / 2;
    // Local point q (about the centre): x' = r·q; w = 1 − z'/eye; out = centre · w + x'.
    const QMatrix4x4 m{float(r[0][0]),        float(r[0][1]),        0, 0, //
                       float(r[1][0]),        float(r[1][1]),        0, 0, //
                       0,                     0,                     0, 0, //
                       float(-r[2][0] / eye), float(-r[2][1] / eye), 0, 1};
    QMatrix4x4 toCentre;
    toCentre.translate(float(cx), float(cyCentre));
    QMatrix4x4 fromCentre;
    fromCentre.translate(float(-cx), float(-cyCentre));
    return toCentre * m * fromCentre;
}

double GlobeTileModel::opacity(double depth)
{
    const double t = (depth + 1) / 2;
    return 0.12 + 0.88 * std::pow(std::max(t, 0.0), 1.6);
}
