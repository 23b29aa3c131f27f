#pragma once

#include "Collection.h"

#include <QList>
#include <QObject>

// Stands in for the window's model as the presenter of the creation sheets: records what the
// sheets hand it.
class SheetBindings : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void collectionCreated() { ++collectionsCreated; }
    Q_INVOKABLE void projectCreated() { ++projectsCreated; }
    Q_INVOKABLE void uploadToNewCollection(const Collection &collection) { uploads.append(collection); }

    int collectionsCreated = 0;
    int projectsCreated = 0;
    QList<Collection> uploads;
};
