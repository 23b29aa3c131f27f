#pragma once

#include <QAbstractListModel>
#include <QVariantList>

// A plain list as an item model of one role, `modelData`, for a grid of tiles. A new list is
// told as entries added or dropped at the end and the span of entries that differ, so that
// the tiles showing unchanged entries are left alone.
class GridListSource : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { ModelDataRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    void setValues(const QVariantList &values);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QVariantList m_values;
};
