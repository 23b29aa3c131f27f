#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class GridListSource;

// The rows of a grid of tiles: row r holds the source's items r × columns … r × columns +
// columns − 1, the last row what is left. The source is an item model, a plain list or a number of
// placeholder tiles (a list held in
// a GridListSource, `sourceModel`, that tells which entries changed). The rows follow the
// source: items inserted, removed or moved anywhere change the rows from the first one they
// touch (`dataChanged`) and add or drop rows at the end only, so a view keeps and reuses its
// row delegates. A new column count or a source reset is told the same way, never as a reset.
class GridRowModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QAbstractItemModel *sourceModel READ sourceModel NOTIFY sourceModelChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(int tileCount READ tileCount NOTIFY tileCountChanged)

public:
    enum Role { FirstIndexRole = Qt::UserRole + 1, TileCountRole };
    Q_ENUM(Role)

    explicit GridRowModel(QObject *parent = nullptr);
    ~GridRowModel() override;

    QVariant model() const { return m_model; }
    void setModel(const QVariant &model);
    QAbstractItemModel *sourceModel() const { return m_source; }
    int columns() const { return m_columns; }
    void setColumns(int columns);
    int tileCount() const { return m_count; }

    // The row that holds the source's item `tileIndex`, or -1 outside the source.
    Q_INVOKABLE int rowOf(int tileIndex) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void modelChanged();
    void sourceModelChanged();
    void columnsChanged();
    void tileCountChanged();

private:
    void setSource(QAbstractItemModel *source);
    static int rowsFor(int count, int columns);
    // Takes the source's count and `columns`: rows added or dropped at the end, and the rows
    // from the one holding `firstChanged` on told as changed.
    void reshape(int columns, int firstChanged);
    void itemsChanged(int first, int last);

    QVariant m_model;
    QPointer<QAbstractItemModel> m_source;
    GridListSource *m_list = nullptr;
    QList<QMetaObject::Connection> m_connections;
    int m_columns = 1;
    int m_count = 0;
};
