#include "TrimCollectionChoice.h"

#include "UuidText.h"

#include <QVariantMap>

void TrimCollectionChoice::setCollections(const QList<Collection> &collections)
{
    m_collections = collections;
    Q_EMIT changed();
}

void TrimCollectionChoice::setChosen(const QSet<QUuid> &chosen)
{
    m_chosen = chosen;
    Q_EMIT changed();
}

void TrimCollectionChoice::choose(const QString &id, bool chosen)
{
    const QUuid uuid(id);
    if (uuid.isNull() || m_chosen.contains(uuid) == chosen)
        return;
    if (chosen)
        m_chosen.insert(uuid);
    else
        m_chosen.remove(uuid);
    Q_EMIT changed();
}

QVariantList TrimCollectionChoice::items() const
{
    QVariantList items;
    for (const Collection &collection : m_collections) {
        items.append(QVariantMap{{QStringLiteral("id"), UuidText::lower(collection.id)},
                                 {QStringLiteral("name"), collection.name},
                                 {QStringLiteral("chosen"), m_chosen.contains(collection.id)}});
    }
    return items;
}

QStringList TrimCollectionChoice::chosenNames() const
{
    QStringList names;
    for (const Collection &collection : m_collections) {
        if (m_chosen.contains(collection.id))
            names.append(collection.name);
    }
    return names;
}

QString TrimCollectionChoice::label() const
{
    const QStringList names = chosenNames();
    if (names.isEmpty())
        return QStringLiteral("None");
    if (names.size() == 1)
        return names.first();
    return QStringLiteral("%1 collections").arg(names.size());
}

QList<QUuid> TrimCollectionChoice::chosenInOrder() const
{
    QList<QUuid> ids;
    for (const Collection &collection : m_collections) {
        if (m_chosen.contains(collection.id))
            ids.append(collection.id);
    }
    for (const QUuid &id : m_chosen) {
        if (!ids.contains(id))
            ids.append(id);
    }
    return ids;
}
