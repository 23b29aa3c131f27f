#include "SampleChangeSet.h"

#include "UuidText.h"

namespace {

bool sameText(const QString &a, const QString &b)
{
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

bool sameText(const std::optional<QString> &a, const std::optional<QString> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || sameText(*a, *b);
}

QJsonValue optionalText(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

namespace SampleChangeSet {

QJsonObject between(const Sample &edited, const Sample &previous)
{
    QJsonObject changes;
    if (!sameText(edited.name, previous.name))
        changes.insert(QStringLiteral("name"), edited.name);
    if (!sameText(edited.categoryName, previous.categoryName))
        changes.insert(QStringLiteral("category_name"), edited.categoryName);
    if (!sameText(edited.note, previous.note))
        changes.insert(QStringLiteral("note"), optionalText(edited.note));
    if (!sameText(edited.tagsRaw, previous.tagsRaw))
        changes.insert(QStringLiteral("tags_raw"), optionalText(edited.tagsRaw));
    if (edited.projectID != previous.projectID) {
        changes.insert(QStringLiteral("project_id"),
                       edited.projectID ? QJsonValue(UuidText::upper(*edited.projectID)) : QJsonValue(QJsonValue::Null));
    }
    if (edited.isFavorite != previous.isFavorite)
        changes.insert(QStringLiteral("is_favorite"), edited.isFavorite);
    if (edited.isArchived != previous.isArchived)
        changes.insert(QStringLiteral("is_archived"), edited.isArchived);
    if (edited.isPublic != previous.isPublic)
        changes.insert(QStringLiteral("is_public"), edited.isPublic);
    return changes;
}

} // namespace SampleChangeSet
