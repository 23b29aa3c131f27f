#pragma once

#include "DiscoverItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QSet>
#include <qqmlintegration.h>

class DiscoverStore;

// The tiles of the discover grid, one per design of the store, in its order: what each shows
// (name, author line and initial, pictures, the motion badge and aspect) and its save button
// (symbol, tooltip, accessibility label) from the store's saved ids.
class DiscoverTileList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The discover page owns its tiles")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ItemIDRole = Qt::UserRole + 1,
        ItemRole,
        NameRole,
        AuthorLineRole,
        InitialRole,
        AvatarURLRole,
        ImageURLRole,
        PreviewURLRole,
        IsMotionRole,
        MotionAspectRole,
        IsSavedRole,
        SaveSymbolRole,
        SaveTooltipRole,
        SaveLabelRole,
        IsLastRole,
    };

    explicit DiscoverTileList(QObject *parent = nullptr);

    void setStore(DiscoverStore *store);
    int count() const { return int(m_items.size()); }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The author name, then " · " and the category when there is one.
    static QString authorLine(const DiscoverItem &item);
    static QString initial(const DiscoverItem &item);

Q_SIGNALS:
    void countChanged();

private:
    void takeItems();
    void takeSaved();

    QPointer<DiscoverStore> m_store;
    QList<DiscoverItem> m_items;
    QSet<QUuid> m_saved;
    QList<QMetaObject::Connection> m_connections;
};
