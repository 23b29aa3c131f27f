#pragma once

#include "DecodingError.h"
#include "ReferenceEntry.h"

#include <QJsonValue>
#include <QUrl>

#include <expected>
#include <optional>

// A design shown beside a reference: a similar one, or another by the same author.
struct RelatedReference
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QUrl imageURL READ imageURLValue CONSTANT)

public:
    QUuid id;
    QString name;
    std::optional<QString> screenshotPath;
    std::optional<QString> categoryName;
    std::optional<QString> authorUsername;
    std::optional<QString> authorDisplayName;
    std::optional<QString> authorAvatarPath;

    // The entry that opens this design: its own fields, the motion version from its path.
    ReferenceEntry entry(const QString &origin) const;
    QUrl imageURLValue() const { return entry(QString()).imageURL().value_or(QUrl()); }

    // {"id", "name", "screenshot_path", "category_name", "author_username",
    // "author_display_name", "author_avatar_path"}; id and name are required.
    static std::expected<RelatedReference, DecodingError> decode(const QJsonValue &value);

    friend bool operator==(const RelatedReference &, const RelatedReference &) = default;
};
