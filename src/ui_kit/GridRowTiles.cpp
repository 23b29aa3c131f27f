#include "GridRowTiles.h"

#include <algorithm>

GridRowTiles::GridRowTiles(QObject *parent)
    : QAbstractListModel(parent)
{
}

GridRowTiles::~GridRowTiles()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
}

void GridRowTiles::setSource(QAbstractItemModel *source)
{
    if (m_source == source)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    beginResetModel();
    m_source = source;
    m_roleNames = source ? source->roleNames() : QHash<int, QByteArray>();
    m_tileIndexRole = Qt::UserRole;
    for (auto role = m_roleNames.cbegin(); role != m_roleNames.cend(); ++role)
        m_tileIndexRole = std::max(m_tileIndexRole, role.key() + 1);
    m_roleNames.insert(m_tileIndexRole, "tileIndex");
    m_count = spanSize();
    endResetModel();
    if (source) {
        const auto structural = [this] { refresh(0); };
        m_connections = {
            connect(source, &QAbstractItemModel::rowsInserted, this,
                    [this](const QModelIndex &, int first, int) { refresh(first - m_first); }),
            connect(source, &QAbstractItemModel::rowsRemoved, this,
                    [this](const QModelIndex &, int first, int) { refresh(first - m_first); }),
            connect(source, &QAbstractItemModel::rowsMoved, this,
                    [this](const QModelIndex &, int first, int, const QModelIndex &, int destination) {
                        refresh(std::min(first, destination) - m_first);
                    }),
            connect(source, &QAbstractItemModel::modelReset, this, structural),
            connect(source, &QAbstractItemModel::layoutChanged, this, structural),
            connect(source, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                        sourceItemsChanged(topLeft.row(), bottomRight.row(), roles);
                    }),
            connect(source, &QObject::destroyed, this, [this] {
                m_source = nullptr;
                m_connections.clear();
                refresh(0);
            }),
        };
    }
    Q_EMIT sourceChanged();
}

void GridRowTiles::setFirst(int first)
{
    first = std::max(0, first);
    if (first == m_first)
        return;
    m_first = first;
    refresh(0);
    Q_EMIT firstChanged();
}

void GridRowTiles::setColumns(int columns)
{
    columns = std::max(1, columns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    refresh(m_count); // the tiles kept still show the same items
    Q_EMIT columnsChanged();
}

int GridRowTiles::spanSize() const
{
    const int available = m_source ? m_source->rowCount() - m_first : 0;
    return std::clamp(available, 0, m_columns);
}

void GridRowTiles::refresh(int firstChanged)
{
    const int oldCount = m_count;
    const int newCount = spanSize();
    if (newCount > oldCount) {
        beginInsertRows({}, oldCount, newCount - 1);
        m_count = newCount;
        endInsertRows();
    } else if (newCount < oldCount) {
        beginRemoveRows({}, newCount, oldCount - 1);
        m_count = newCount;
        endRemoveRows();
    }
    const int from = std::max(0, firstChanged);
    const int kept = std::min(oldCount, newCount);
    if (from < kept)
        Q_EMIT dataChanged(index(from), index(kept - 1));
}

void GridRowTiles::sourceItemsChanged(int first, int last, const QList<int> &roles)
{
    const int from = std::max(first, m_first) - m_first;
    const int to = std::min(last, m_first + m_count - 1) - m_first;
    if (from <= to)
        Q_EMIT dataChanged(index(from), index(to), roles);
}

int GridRowTiles::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant GridRowTiles::data(const QModelIndex &index, int role) const
{
    if (!m_source || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int tileIndex = m_first + index.row();
    if (role == m_tileIndexRole)
        return tileIndex;
    return m_source->data(m_source->index(tileIndex, 0), role);
}

QHash<int, QByteArray> GridRowTiles::roleNames() const
{
    return m_roleNames;
}
