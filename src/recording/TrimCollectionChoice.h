#pragma once

#include "Collection.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The collections the trim sheet's details step offers and the ones the user chose for the
// clip: the Collections menu's entries and its button's text. The trim sheet owns one, fills
// it once the collections have loaded and adds the uploaded clip to the chosen ones.
class TrimCollectionChoice : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The trim sheet owns its collection choice")
    // {id, name, chosen} per collection, in list order.
    Q_PROPERTY(QVariantList items READ items NOTIFY changed)
    // The chosen collections that are in the list: "None", the one's name, or "2 collections".
    Q_PROPERTY(QString label READ label NOTIFY changed)

public:
    using QObject::QObject;

    const QList<Collection> &collections() const { return m_collections; }
    void setCollections(const QList<Collection> &collections);
    const QSet<QUuid> &chosen() const { return m_chosen; }
    void setChosen(const QSet<QUuid> &chosen);
    // The menu's toggle: `id` as the items give it.
    Q_INVOKABLE void choose(const QString &id, bool chosen);

    QVariantList items() const;
    QString label() const;
    // The names of the chosen collections that are in the list, in list order.
    QStringList chosenNames() const;
    // Every chosen id: those in the list in its order, then the others.
    QList<QUuid> chosenInOrder() const;

Q_SIGNALS:
    void changed();

private:
    QList<Collection> m_collections;
    QSet<QUuid> m_chosen;
};
