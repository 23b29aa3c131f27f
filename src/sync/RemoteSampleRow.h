#pragma once

#include "DecodingError.h"
#include "Sample.h"

#include <QJsonObject>

#include <expected>
#include <optional>

class Clock;

// One row of the "samples" table as sync writes and reads it.
struct RemoteSampleRow
{
    QUuid id;
    QUuid userId;
    QString name;
    QString categoryName;
    std::optional<QString> platform;
    std::optional<double> platformConfidence;
    std::optional<QByteArray> tokensData; // JSON text of the tokens
    std::optional<QString> note;
    std::optional<QString> tagsRaw;
    std::optional<QUuid> projectId;
    bool isFavorite = false;
    bool isArchived = false;
    bool isPublic = false;
    std::optional<QString> screenshotPath;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QStringList> colorHexes;

    // The columns a sync run reads, in this order.
    static QString selectColumns();

    RemoteSampleRow() = default;
    // The row that uploads `sample` for `ownerId`; `screenshotPath` replaces the sample's own.
    RemoteSampleRow(const Sample &sample, const QUuid &ownerId,
                    const std::optional<QString> &screenshotPath = std::nullopt);

    // The library sample this row stands for (tokens decoded and encoded again, category
    // normalised, missing dates filled with the clock's now).
    Sample toSample(const Clock *clock = nullptr) const;
    // The same with `now` for missing dates (safe on any thread).
    Sample toSample(const QDateTime &now) const;

    static std::expected<RemoteSampleRow, DecodingError> decode(const QJsonValue &json);
    // The library sample of a fetched row: the same as decode(json)->toSample(now), and the same
    // errors, without writing an inline token object out as text and reading it back.
    static std::expected<Sample, DecodingError> decodeSample(const QJsonValue &json, const QDateTime &now);
    // Empty optionals are left out. "tokens_data" goes out as the JSON object the bytes hold,
    // and is left out when they hold anything else.
    std::expected<QJsonObject, EncodingError> encode() const;

    friend bool operator==(const RemoteSampleRow &, const RemoteSampleRow &) = default;

private:
    // Every column but "tokens_data".
    static std::expected<RemoteSampleRow, DecodingError> decodeColumns(const QJsonObject &o);
    Sample toSample(const DesignTokens &tokens, const QDateTime &now) const;
};

namespace RemoteSampleTags {

// Tags text as a fetched row gives it to the library: pieces between commas, empty ones
// dropped, each trimmed of blanks (a piece of blanks stays, empty), joined by ", ".
std::optional<QString> normalized(const std::optional<QString> &tagsRaw);

} // namespace RemoteSampleTags
