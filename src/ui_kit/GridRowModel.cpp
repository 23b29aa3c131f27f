#include "GridRowModel.h"

#include "GridListSource.h"

#include <QJSValue>

#include <algorithm>

namespace {

// A list as it is, a number n as the list 0 … n − 1 (placeholder tiles), anything else empty.
QVariantList listOf(const QVariant &value)
{
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<int>() || type == QMetaType::fromType<double>()) {
        QVariantList numbers;
        for (int i = 0; i < value.toInt(); ++i)
            numbers.append(i);
        return numbers;
    }
    return value.toList();
}

} // namespace

GridRowModel::GridRowModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

GridRowModel::~GridRowModel()
{
    // The list source goes with this model: it must not call back into a model half gone.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
}

void GridRowModel::setModel(const QVariant &model)
{
    m_model = model;
    const QVariant value = model.metaType() == QMetaType::fromType<QJSValue>() ? model.value<QJSValue>().toVariant()
                                                                               : model;
    if (auto *itemModel = qobject_cast<QAbstractItemModel *>(value.value<QObject *>())) {
        setSource(itemModel);
    } else {
        if (!m_list)
            m_list = new GridListSource(this);
        m_list->setValues(listOf(value));
        setSource(m_list);
    }
    Q_EMIT modelChanged();
}

void GridRowModel::setSource(QAbstractItemModel *source)
{
    if (m_source == source)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_source = source;
    if (source) {
        m_connections = {
            connect(source, &QAbstractItemModel::rowsInserted, this,
                    [this](const QModelIndex &, int first, int) { reshape(m_columns, first); }),
            connect(source, &QAbstractItemModel::rowsRemoved, this,
                    [this](const QModelIndex &, int first, int) { reshape(m_columns, first); }),
            connect(source, &QAbstractItemModel::rowsMoved, this,
                    [this](const QModelIndex &, int first, int last, const QModelIndex &, int destination) {
                        // Items first…last now stand before `destination`: everything between moved.
                        if (destination > last)
                            itemsChanged(first, destination - 1);
                        else
                            itemsChanged(destination, last);
                    }),
            connect(source, &QAbstractItemModel::modelReset, this, [this] { reshape(m_columns, 0); }),
            connect(source, &QAbstractItemModel::layoutChanged, this, [this] { reshape(m_columns, 0); }),
            connect(source, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                        itemsChanged(topLeft.row(), bottomRight.row());
                    }),
            connect(source, &QObject::destroyed, this, [this] {
                m_source = nullptr;
                m_connections.clear();
                reshape(m_columns, 0);
                Q_EMIT sourceModelChanged();
            }),
        };
    }
    Q_EMIT sourceModelChanged();
    reshape(m_columns, 0);
}

void GridRowModel::setColumns(int columns)
{
    columns = std::max(1, columns);
    if (columns == m_columns)
        return;
    reshape(columns, 0);
    Q_EMIT columnsChanged();
}

int GridRowModel::rowOf(int tileIndex) const
{
    return tileIndex >= 0 && tileIndex < m_count ? tileIndex / m_columns : -1;
}

int GridRowModel::rowsFor(int count, int columns)
{
    return (count + columns - 1) / columns;
}

void GridRowModel::reshape(int columns, int firstChanged)
{
    const int count = m_source ? m_source->rowCount() : 0;
    const int oldRows = rowCount();
    const int newRows = rowsFor(count, columns);
    const bool countChanged = count != m_count;
    if (newRows > oldRows)
        beginInsertRows({}, oldRows, newRows - 1);
    else if (newRows < oldRows)
        beginRemoveRows({}, newRows, oldRows - 1);
    m_count = count;
    m_columns = columns;
    if (newRows > oldRows)
        endInsertRows();
    else if (newRows < oldRows)
        endRemoveRows();
    const int kept = std::min(oldRows, newRows);
    const int firstRow = std::max(0, firstChanged) / columns;
    if (firstRow < kept)
        Q_EMIT dataChanged(index(firstRow), index(kept - 1));
    if (countChanged)
        Q_EMIT tileCountChanged();
}

void GridRowModel::itemsChanged(int first, int last)
{
    first = std::max(0, first);
    last = std::min(last, m_count - 1);
    if (first <= last)
        Q_EMIT dataChanged(index(first / m_columns), index(last / m_columns));
}

int GridRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rowsFor(m_count, m_columns);
}

QVariant GridRowModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int first = index.row() * m_columns;
    switch (role) {
    case FirstIndexRole:
        return first;
    case TileCountRole:
        return std::min(m_columns, m_count - first);
    default:
        return {};
    }
}

QHash<int, QByteArray> GridRowModel::roleNames() const
{
    return {{FirstIndexRole, "firstIndex"}, {TileCountRole, "tileCount"}};
}
