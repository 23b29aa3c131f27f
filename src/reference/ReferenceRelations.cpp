#include "ReferenceRelations.h"

namespace {

template<typename T>
QVariantList relationsVariantList(const QList<T> &items)
{
    QVariantList list;
    list.reserve(items.size());
    for (const T &item : items)
        list.append(QVariant::fromValue(item));
    return list;
}

} // namespace

QVariantList ReferenceRelations::saverList() const
{
    return relationsVariantList(m_savers);
}

QVariantList ReferenceRelations::collectionList() const
{
    return relationsVariantList(m_collections);
}

QVariantList ReferenceRelations::similarList() const
{
    return relationsVariantList(m_similar);
}

QVariantList ReferenceRelations::byAuthorList() const
{
    return relationsVariantList(m_byAuthor);
}

void ReferenceRelations::setSavers(const QList<ReferencePerson> &savers, qint64 total)
{
    if (m_savers == savers && m_saversTotal == total)
        return;
    m_savers = savers;
    m_saversTotal = total;
    Q_EMIT saversChanged();
}

void ReferenceRelations::setCollections(const QList<ReferenceCollectionLink> &links, qint64 total)
{
    if (m_collections == links && m_collectionsTotal == total)
        return;
    m_collections = links;
    m_collectionsTotal = total;
    Q_EMIT collectionsChanged();
}

void ReferenceRelations::setSimilar(const QList<RelatedReference> &similar)
{
    if (m_similar == similar)
        return;
    m_similar = similar;
    Q_EMIT similarChanged();
}

void ReferenceRelations::setByAuthor(const QList<RelatedReference> &byAuthor)
{
    if (m_byAuthor == byAuthor)
        return;
    m_byAuthor = byAuthor;
    Q_EMIT byAuthorChanged();
}
