#pragma once

#include "ReferenceCollectionLink.h"
#include "ReferencePerson.h"
#include "RelatedReference.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <qqmlintegration.h>

#include <optional>

// What a reference page shows around the design: who saved it, the collections that hold it,
// similar designs and more by its author. The reference store owns one and fills it as each
// load answers; every list stays as it was when its load fails.
class ReferenceRelations : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The reference store owns its relations")
    Q_PROPERTY(QVariantList savers READ saverList NOTIFY saversChanged)
    // -1 while unknown.
    Q_PROPERTY(int saversTotal READ saversTotalValue NOTIFY saversChanged)
    Q_PROPERTY(QVariantList collections READ collectionList NOTIFY collectionsChanged)
    Q_PROPERTY(int collectionsTotal READ collectionsTotalValue NOTIFY collectionsChanged)
    Q_PROPERTY(QVariantList similar READ similarList NOTIFY similarChanged)
    Q_PROPERTY(QVariantList byAuthor READ byAuthorList NOTIFY byAuthorChanged)

public:
    using QObject::QObject;

    const QList<ReferencePerson> &savers() const { return m_savers; }
    QVariantList saverList() const;
    const std::optional<qint64> &saversTotal() const { return m_saversTotal; }
    int saversTotalValue() const { return int(m_saversTotal.value_or(-1)); }
    void setSavers(const QList<ReferencePerson> &savers, qint64 total);
    const QList<ReferenceCollectionLink> &collectionLinks() const { return m_collections; }
    QVariantList collectionList() const;
    qint64 collectionsTotal() const { return m_collectionsTotal; }
    int collectionsTotalValue() const { return int(m_collectionsTotal); }
    void setCollections(const QList<ReferenceCollectionLink> &links, qint64 total);
    const QList<RelatedReference> &similar() const { return m_similar; }
    QVariantList similarList() const;
    void setSimilar(const QList<RelatedReference> &similar);
    const QList<RelatedReference> &byAuthor() const { return m_byAuthor; }
    QVariantList byAuthorList() const;
    void setByAuthor(const QList<RelatedReference> &byAuthor);

Q_SIGNALS:
    void saversChanged();
    void collectionsChanged();
    void similarChanged();
    void byAuthorChanged();

private:
    QList<ReferencePerson> m_savers;
    std::optional<qint64> m_saversTotal;
    QList<ReferenceCollectionLink> m_collections;
    qint64 m_collectionsTotal = 0;
    QList<RelatedReference> m_similar;
    QList<RelatedReference> m_byAuthor;
};
