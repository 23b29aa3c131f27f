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

    friend bool operator==(const Project &, const Project &) = default;
};
