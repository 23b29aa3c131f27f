#pragma once

#include "DecodingError.h"
#include "DesignTokens.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <qqmlintegration.h>

#include <expected>
#include <optional>

// One design the user rated, with the rating: a "design_ratings" row and its design.
struct RatedSample
{
    Q_GADGET
    QML_VALUE_TYPE(ratedSample)
    Q_PROPERTY(QString ratingID READ ratingIDText FINAL)
    Q_PROPERTY(QString sampleID READ sampleIDText FINAL)
    Q_PROPERTY(int rating READ ratingValue FINAL)
    Q_PROPERTY(QDateTime ratedAt MEMBER ratedAt FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString categoryName MEMBER categoryName FINAL)
    Q_PROPERTY(QUrl screenshotURL READ screenshotUrlOrEmpty FINAL)
    Q_PROPERTY(QStringList colorsHex MEMBER colorsHex FINAL)

public:
    static inline const QString uncategorized = QStringLiteral("Uncategorized");

    QUuid ratingID;
    QUuid sampleID;
    qint64 rating = 0;
    QDateTime ratedAt;                    // the row's rated_at, or when it was read
    QString name;
    QString categoryName;                 // "Uncategorized" when the design has none
    std::optional<QString> screenshotPath;
    std::optional<QUrl> screenshotURL;    // public "screenshots" address of the path
    QStringList colorsHex;
    std::optional<DesignTokens> tokens;   // not read with the ratings

    // One row of "id, rating, rated_at, sample:samples(id, name, category_name,
    // screenshot_path, color_hexes)"; none when its design is gone. `now` stands in for a
    // missing rated_at.
    static std::expected<std::optional<RatedSample>, DecodingError> fromRatingRow(const QJsonValue &row,
                                                                                 const QUrl &projectURL,
                                                                                 const QDateTime &now);

    friend bool operator==(const RatedSample &, const RatedSample &) = default;

private:
    QString ratingIDText() const;
    QString sampleIDText() const;
    int ratingValue() const { return int(rating); }
    QUrl screenshotUrlOrEmpty() const { return screenshotURL.value_or(QUrl()); }
};
