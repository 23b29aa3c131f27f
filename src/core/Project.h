#pragma once

#include "CustomCategory.h"

#include <QByteArray>
#include <QDateTime>
#include <QUuid>

// A local grouping of the user's own samples, with its own custom categories.
struct Project
{
    QUuid id;
    QString name;
    QString icon; // symbol name, e.g. "folder"
    QDateTime createdAt;
    QDateTime updatedAt;
    QByteArray customCategoriesData; // JSON array of CustomCategory

    // The custom categories; none when the data does not decode.
    QList<CustomCategory> customCategories() const;
    // The custom categories of all `projects` in order, each name once (compared exactly): the
    // first category of a name wins.
    static QList<CustomCategory> distinctCustomCategories(const QList<Project> &projects);

    friend bool operator==(const Project &, const Project &) = default;
};
