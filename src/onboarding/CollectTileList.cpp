#include "CollectTileList.h"

#include "ServiceEndpoints.h"
#include "UuidText.h"
#include "WebHostLink.h"

CollectTileList::CollectTileList(QObject *parent)
    : QAbstractListModel(parent)
{
}

void CollectTileList::setDesigns(const QList<StarterDesign> &designs)
{
    beginResetModel();
    m_designs = designs;
    endResetModel();
    Q_EMIT countChanged();
}

void CollectTileList::append(const QList<StarterDesign> &designs)
{
    if (designs.isEmpty())
        return;
    beginInsertRows({}, int(m_designs.size()), int(m_designs.size() + designs.size() - 1));
    m_designs.append(designs);
    endInsertRows();
    Q_EMIT countChanged();
}

void CollectTileList::setSaved(const QSet<QUuid> &saved)
{
    const QSet<QUuid> before = std::exchange(m_saved, saved);
    for (int row = 0; row < m_designs.size(); ++row) {
        const QUuid &id = m_designs.at(row).item.id;
        if (before.contains(id) != m_saved.contains(id))
            Q_EMIT dataChanged(index(row), index(row), {IsSavedRole, AccessibleNameRole});
    }
}

int CollectTileList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_designs.size());
}

QVariant CollectTileList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const StarterDesign &design = m_designs.at(index.row());
    const DiscoverItem &item = design.item;
    switch (role) {
    case DesignIDRole: return UuidText::lower(item.id);
    case TitleRole: return item.name;
    case SubtitleRole: return item.authorName();
    case BadgeRole: return item.isMotion() ? QStringLiteral("Motion") : QString();
    case ItemRole: return QVariant::fromValue(item);
    case IsSavedRole: return m_saved.contains(item.id);
    case AccessibleNameRole: return accessibleName(design, m_saved.contains(item.id));
    case PageURLRole: return pageURL(item, ServiceEndpoints::current().webHost);
    default: return {};
    }
}

QHash<int, QByteArray> CollectTileList::roleNames() const
{
    return {
        {DesignIDRole, "designID"},   {TitleRole, "title"},
        {SubtitleRole, "subtitle"},   {BadgeRole, "badge"},
        {ItemRole, "item"},           {IsSavedRole, "isSaved"},
        {AccessibleNameRole, "accessibleName"}, {PageURLRole, "pageURL"},
    };
}

QString CollectTileList::accessibleName(const StarterDesign &design, bool saved)
{
    return (saved ? QStringLiteral("Unsave ") : QStringLiteral("Save ")) + design.item.name;
}

QUrl CollectTileList::pageURL(const DiscoverItem &item, const QUrl &webHost)
{
    if (!item.authorUsername || item.authorUsername->isEmpty())
        return {};
    // The name is one path piece: "/", "?" or "#" in it cannot reach another page.
    return WebHostLink::page(webHost, '/' + QUrl::toPercentEncoding(*item.authorUsername) + '/'
                                          + UuidText::lower(item.id).toLatin1());
}
