#pragma once

#include "AnyCodable.h"
#include "DecodingError.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QStringList>

#include <expected>
#include <optional>

// The richer analyses inside DesignTokens. Each record reads from a JSON object keyed by its
// field names. Strict records fail on the first field of a wrong type; tolerant ones drop that
// field. Missing keys and nulls leave a field absent; unknown keys are ignored. Encoding writes
// the main keys only, never null.

template<typename T>
using TokenPartResult = std::expected<T, DecodingError>;
using TokenPartJson = std::expected<QJsonObject, EncodingError>;

// Strict, except dominantFamily. "sizes" is read when "scale" is missing or null.
struct TypographyTokens
{
    std::optional<QStringList> scale;
    std::optional<QStringList> weights;
    std::optional<QString> dominantSize;
    std::optional<QString> dominantWeight;
    std::optional<qint64> hierarchyLevels;
    std::optional<QString> lineHeight;
    std::optional<QString> dominantFamily;

    static TokenPartResult<TypographyTokens> decode(const QJsonValue &json);
    TokenPartJson encode() const;
    friend bool operator==(const TypographyTokens &, const TypographyTokens &) = default;
};

struct ShapeTokens
{
    std::optional<QStringList> radii;
    std::optional<QString> dominantRadius;
    std::optional<QString> consistency;

    static TokenPartResult<ShapeTokens> decode(const QJsonValue &json);
    TokenPartJson encode() const;
    friend bool operator==(const ShapeTokens &, const ShapeTokens &) = default;
};

struct SpacingScaleTokens
{
    std::optional<QStringList> values;
    std::optional<QString> dominantPadding;
    std::optional<QString> dominantGap;

    static TokenPartResult<SpacingScaleTokens> decode(const QJsonValue &json);
    TokenPartJson encode() const;
    friend bool operator==(const SpacingScaleTokens &, const SpacingScaleTokens &) = default;
};

// "values" is read when "styles" is missing or null. Styles are text only, not measurements.
struct ShadowTokens
{
    std::optional<QStringList> styles;
    std::optional<QString> dominantShadow;
    std::optional<QString> elevation;

    static TokenPartResult<ShadowTokens> decode(const QJsonValue &json);
    TokenPartJson encode() const;
    friend bool operator==(const ShadowTokens &, const ShadowTokens &) = default;
};

// "background", "color" and "borderRadius" stand in for "bg", "fg" and "radius".
struct UIElementStyle
{
    std::optional<QString> bg;
    std::optional<QString> fg;
    std::optional<QString> radius;
    std::optional<QString> fontSize;
    std::optional<QString> fontWeight;

    static TokenPartResult<UIElementStyle> decode(const QJsonValue &json);
    TokenPartJson encode() const;
    friend bool operator==(const UIElementStyle &, const UIElementStyle &) = default;
};

struct UIElementToken
{
    std::optional<QString> type;
    std::optional<QList<double>> bbox; // x, y, width, height in screenshot pixels
    std::optional<QString> label;
    std::optional<UIElementStyle> style;

    static TokenPartResult<UIElementToken> decode(const QJsonValue &json);
    TokenPartJson encode() const;
    friend bool operator==(const UIElementToken &, const UIElementToken &) = default;
};

// Both key forms of the background and of the contrast are kept as they came.
struct TextBgPair
{
    std::optional<QString> text;
    std::optional<QString> bg;
    std::optional<QString> background;
    std::optional<double> contrast;
    std::optional<double> contrastRatio;

    static TokenPartResult<TextBgPair> decode(const QJsonValue &json);
    TokenPartJson encode() const;
    friend bool operator==(const TextBgPair &, const TextBgPair &) = default;
};

// Tolerant.
struct CompositionTokens
{
    std::optional<QString> layoutType;
    std::optional<QString> density;
    std::optional<double> whitespaceRatio;
    std::optional<qint64> visualHierarchyDepth;
    std::optional<AnyCodable> readingOrder;
    std::optional<QString> alignmentGrid;
    std::optional<QString> symmetry;

    static TokenPartResult<CompositionTokens> decode(const QJsonValue &json);
    TokenPartJson encode() const;
    friend bool operator==(const CompositionTokens &, const CompositionTokens &) = default;
};

// Tolerant; one failing pair leaves textBackgroundPairs absent.
struct ColorAnalysisTokens
{
    std::optional<AnyCodable> dominantPalette;
    std::optional<QString> contrastLevel;
    std::optional<QString> saturationProfile;
    std::optional<QString> lightness;
    std::optional<QList<TextBgPair>> textBackgroundPairs;

    static TokenPartResult<ColorAnalysisTokens> decode(const QJsonValue &json);
    TokenPartJson encode() const;
    friend bool operator==(const ColorAnalysisTokens &, const ColorAnalysisTokens &) = default;
};

// Tolerant.
struct DesignIdentityTokens
{
    std::optional<QString> platform;
    std::optional<QString> screenType;
    std::optional<QString> appName;
    std::optional<AnyCodable> designSystemHints;

    static TokenPartResult<DesignIdentityTokens> decode(const QJsonValue &json);
    TokenPartJson encode() const;
    friend bool operator==(const DesignIdentityTokens &, const DesignIdentityTokens &) = default;
};

// Tolerant.
struct ProductCategoryTokens
{
    std::optional<AnyCodable> primary;
    std::optional<AnyCodable> secondary;
    std::optional<AnyCodable> confidence;

    static TokenPartResult<ProductCategoryTokens> decode(const QJsonValue &json);
    TokenPartJson encode() const;
    friend bool operator==(const ProductCategoryTokens &, const ProductCategoryTokens &) = default;
};

struct ImageMetaTokens
{
    std::optional<QString> aspectRatio;
    std::optional<QString> deviceClass;
    std::optional<QString> orientation;

    static TokenPartResult<ImageMetaTokens> decode(const QJsonValue &json);
    TokenPartJson encode() const;
    friend bool operator==(const ImageMetaTokens &, const ImageMetaTokens &) = default;
};

struct VisibleTextTokens
{
    std::optional<QStringList> headings;
    std::optional<QStringList> labels;
    std::optional<QStringList> bodySnippets;

    static TokenPartResult<VisibleTextTokens> decode(const QJsonValue &json);
    TokenPartJson encode() const;
    friend bool operator==(const VisibleTextTokens &, const VisibleTextTokens &) = default;
};
