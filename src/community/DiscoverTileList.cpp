#include "DiscoverTileList.h"

#include "DiscoverStore.h"
#include "TextMetrics.h"
#include "UuidText.h"

DiscoverTileList::DiscoverTileList(QObject *parent)
    : QAbstractListModel(parent)
{
}

void DiscoverTileList::setStore(DiscoverStore *store)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_store = store;
    if (store) {
        m_connections.append(connect(store, &DiscoverStore::itemsChanged, this, &DiscoverTileList::takeItems));
        m_connections.append(connect(store, &DiscoverStore::savedIDsChanged, this, &DiscoverTileList::takeSaved));
    }
    takeItems();
}

QString DiscoverTileList::authorLine(const DiscoverItem &item)
{
    const QString name = item.authorName();
    return item.categoryName ? name + QStringLiteral(" · ") + *item.categoryName : name;
}

QString DiscoverTileList::initial(const DiscoverItem &item)
{
    return TextMetrics::leftGraphemes(item.authorName(), 1).toUpper();
}

int DiscoverTileList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant DiscoverTileList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DiscoverItem &item = m_items.at(index.row());
    const bool saved = m_saved.contains(item.id);
    switch (role) {
    case ItemIDRole: return UuidText::lower(item.id);
    case ItemRole: return QVariant::fromValue(item);
    case NameRole: return item.name;
    case AuthorLineRole: return authorLine(item);
    case InitialRole: return initial(item);
    case AvatarURLRole: return item.authorAvatarURL().value_or(QUrl());
    case ImageURLRole: return item.imageURL().value_or(QUrl());
    case PreviewURLRole: return item.previewURL().value_or(QUrl());
    case IsMotionRole: return item.isMotion();
    case MotionAspectRole: return item.motionAspect();
    case IsSavedRole: return saved;
    case SaveSymbolRole: return saved ? QStringLiteral("bookmark.fill") : QStringLiteral("bookmark");
    case SaveTooltipRole: return saved ? QStringLiteral("Remove from your saves") : QStringLiteral("Save to your library");
    case SaveLabelRole: return saved ? QStringLiteral("Saved") : QStringLiteral("Save");
    case IsLastRole: return index.row() == m_items.size() - 1;
    default: return {};
    }
}

QHash<int, QByteArray> DiscoverTileList::roleNames() const
{
    return {{ItemIDRole, "itemID"}, {ItemRole, "item"},         {NameRole, "name"},           {AuthorLineRole, "authorLine"},
            {InitialRole, "initial"},       {AvatarURLRole, "avatarURL"}, {ImageURLRole, "imageURL"},
            {PreviewURLRole, "previewURL"}, {IsMotionRole, "isMotion"},   {MotionAspectRole, "motionAspect"},
            {IsSavedRole, "isSaved"},       {SaveSymbolRole, "saveSymbol"}, {SaveTooltipRole, "saveTooltip"},
            {SaveLabelRole, "saveLabel"},   {IsLastRole, "isLast"}};
}

// A longer list that keeps the designs shown grows at its end; anything else starts over.
void DiscoverTileList::takeItems()
{
    const QList<DiscoverItem> items = m_store ? m_store->items() : QList<DiscoverItem>();
    m_saved = m_store ? m_store->savedIDs() : QSet<QUuid>();
    const bool grows = items.size() > m_items.size() && std::equal(m_items.cbegin(), m_items.cend(), items.cbegin());
    if (grows) {
        const int first = int(m_items.size());
        beginInsertRows({}, first, int(items.size()) - 1);
        m_items = items;
        endInsertRows();
        if (first > 0)
            Q_EMIT dataChanged(index(first - 1), index(first - 1), {IsLastRole});
    } else {
        beginResetModel();
        m_items = items;
        endResetModel();
    }
    Q_EMIT countChanged();
}

void DiscoverTileList::takeSaved()
{
    m_saved = m_store ? m_store->savedIDs() : QSet<QUuid>();
    if (!m_items.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_items.size()) - 1),
                           {IsSavedRole, SaveSymbolRole, SaveTooltipRole, SaveLabelRole});
}
