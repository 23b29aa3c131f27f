#pragma once

#include "ColorToken.h"
#include "DesignTokenParts.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <expected>
#include <optional>

// What the analysis of one design screenshot found. Reading is layered: the fifteen base
// fields must have their JSON types or the whole document is refused; each rich part that
// does not read is dropped on its own; measurements take strings or numbers.
struct DesignTokens
{
    // Base fields.
    QList<ColorToken> colors;
    std::optional<QString> borderRadius; // measurement
    std::optional<QString> shadow;
    std::optional<QString> padding;    // measurement
    std::optional<QString> fontSize;   // measurement
    std::optional<QString> fontWeight; // measurement
    std::optional<QString> spacing;    // measurement
    QStringList suggestedTags;
    std::optional<QString> suggestedName;
    std::optional<QString> suggestedCategory;
    std::optional<QString> suggestedPlatform;
    std::optional<double> platformConfidence;
    std::optional<QString> suggestedProjectName;
    QString rawAnalysis;
    std::optional<bool> analysisDeferred;

    // Rich fields.
    std::optional<TypographyTokens> typography;
    std::optional<ShapeTokens> shapes;
    std::optional<SpacingScaleTokens> spacingScale;
    std::optional<ShadowTokens> shadows;
    std::optional<QList<UIElementToken>> elements;
    std::optional<CompositionTokens> composition;
    std::optional<ColorAnalysisTokens> colorAnalysis;
    std::optional<DesignIdentityTokens> designIdentity;
    std::optional<ProductCategoryTokens> productCategory;
    std::optional<ImageMetaTokens> imageMeta;
    std::optional<VisibleTextTokens> visibleText;
    std::optional<qint64> schemaVersion;

    // The shared empty value: no colours, no tags, empty raw analysis, all else absent.
    static const DesignTokens &empty();

    static std::expected<DesignTokens, DecodingError> decode(const QJsonValue &json);
    // Parses JSON text first; text that is not JSON is refused like a wrong document.
    static std::expected<DesignTokens, DecodingError> fromJson(const QByteArray &text);
    // Stored token bytes, or the empty value when they do not decode.
    static DesignTokens fromJsonOrEmpty(const QByteArray &text);

    // Fails only for a non-finite float (platformConfidence, or one inside a rich part).
    std::expected<QJsonObject, EncodingError> encode() const;
    std::expected<QByteArray, EncodingError> toJson() const; // compact text

    // Colour identifiers take part, so two decodings of one document differ.
    friend bool operator==(const DesignTokens &, const DesignTokens &) = default;
};
