#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The tiles of one row of a grid: the source's items `first` … `first` + `columns` − 1 (fewer
// at the end), with the source's roles and `tileIndex`, the item's index in the source. A row
// delegate holds one and moves it when the view reuses the row: the same tile delegates then
// show other items (`dataChanged`), and only a shorter or longer row adds or drops tiles, at
// its end. It follows the source's changes within its span by itself.
class GridRowTiles : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int first READ first WRITE setFirst NOTIFY firstChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)

public:
    explicit GridRowTiles(QObject *parent = nullptr);
    ~GridRowTiles() override;

    QAbstractItemModel *source() const { return m_source; }
    void setSource(QAbstractItemModel *source);
    int first() const { return m_first; }
    void setFirst(int first);
    int columns() const { return m_columns; }
    void setColumns(int columns);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void sourceChanged();
    void firstChanged();
    void columnsChanged();

private:
    // Takes the span's new size (tiles added or dropped at the end) and tells the tiles from
    // `firstChanged` (an index within the row) on that they show something else.
    void refresh(int firstChanged);
    void sourceItemsChanged(int first, int last, const QList<int> &roles);
    int spanSize() const;

    QPointer<QAbstractItemModel> m_source;
    QList<QMetaObject::Connection> m_connections;
    QHash<int, QByteArray> m_roleNames;
    int m_tileIndexRole = Qt::UserRole;
    int m_first = 0;
    int m_columns = 1;
    int m_count = 0;
};
