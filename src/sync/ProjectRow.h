#pragma once

#include "DecodingError.h"
#include "Project.h"

#include <QJsonObject>

#include <expected>
#include <optional>

class Clock;

// One row of the "projects" table.
struct ProjectRow
{
    QUuid id;
    QUuid userId;
    QString name;
    std::optional<QString> icon;
    std::optional<QByteArray> customCategoriesData; // Base64 text in JSON
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    ProjectRow() = default;
    ProjectRow(const Project &project, const QUuid &ownerId);

    // Icon "folder", the bytes of [] and the clock's now stand in for missing values.
    Project toProject(const Clock *clock = nullptr) const;
    // The same with `now` for missing dates (safe on any thread).
    Project toProject(const QDateTime &now) const;

    static std::expected<ProjectRow, DecodingError> decode(const QJsonValue &json);
    std::expected<QJsonObject, EncodingError> encode() const;

    friend bool operator==(const ProjectRow &, const ProjectRow &) = default;
};
