#include "DesignTokenParts.h"

#include "JsonFields.h"

using namespace JsonFields;

namespace {

Field<AnyCodable> any(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return std::optional<AnyCodable>();
    return AnyCodable::decode(value);
}

void putAny(ObjectWriter &writer, const QString &key, const std::optional<AnyCodable> &value)
{
    if (value)
        writer.putEncoded(key, value->encode());
}

template<typename T>
std::expected<T, DecodingError> finish(const StrictReader &reader, T record)
{
    if (const std::optional<DecodingError> error = reader.error())
        return std::unexpected(*error);
    return record;
}

} // namespace

#define REQUIRE_OBJECT(json)                                                                       \
    if (!(json).isObject())                                                                        \
        return std::unexpected(DecodingError::notAnObject);                                        \
    const QJsonObject o = (json).toObject();

TokenPartResult<TypographyTokens> TypographyTokens::decode(const QJsonValue &json)
{
    REQUIRE_OBJECT(json)
    TypographyTokens t;
    StrictReader r;
    r.optional(t.scale, withAlternative(o, QStringLiteral("scale"), QStringLiteral("sizes"), &measurements));
    r.optional(t.weights, measurements(o.value(QLatin1String("weights"))));
    r.optional(t.dominantSize, measurement(o.value(QLatin1String("dominantSize"))));
    r.optional(t.dominantWeight, measurement(o.value(QLatin1String("dominantWeight"))));
    r.optional(t.hierarchyLevels, integer(o.value(QLatin1String("hierarchyLevels"))));
    r.optional(t.lineHeight, measurement(o.value(QLatin1String("lineHeight"))));
    t.dominantFamily = tolerant(string(o.value(QLatin1String("dominantFamily"))));
    return finish(r, std::move(t));
}

TokenPartJson TypographyTokens::encode() const
{
    ObjectWriter w;
    w.put(QStringLiteral("scale"), scale);
    w.put(QStringLiteral("weights"), weights);
    w.put(QStringLiteral("dominantSize"), dominantSize);
    w.put(QStringLiteral("dominantWeight"), dominantWeight);
    w.put(QStringLiteral("hierarchyLevels"), hierarchyLevels);
    w.put(QStringLiteral("lineHeight"), lineHeight);
    w.put(QStringLiteral("dominantFamily"), dominantFamily);
    return w.result();
}

TokenPartResult<ShapeTokens> ShapeTokens::decode(const QJsonValue &json)
{
    REQUIRE_OBJECT(json)
    ShapeTokens t;
    StrictReader r;
    r.optional(t.radii, measurements(o.value(QLatin1String("radii"))));
    r.optional(t.dominantRadius, measurement(o.value(QLatin1String("dominantRadius"))));
    r.optional(t.consistency, string(o.value(QLatin1String("consistency"))));
    return finish(r, std::move(t));
}

TokenPartJson ShapeTokens::encode() const
{
    ObjectWriter w;
    w.put(QStringLiteral("radii"), radii);
    w.put(QStringLiteral("dominantRadius"), dominantRadius);
    w.put(QStringLiteral("consistency"), consistency);
    return w.result();
}

TokenPartResult<SpacingScaleTokens> SpacingScaleTokens::decode(const QJsonValue &json)
{
    REQUIRE_OBJECT(json)
    SpacingScaleTokens t;
    StrictReader r;
    r.optional(t.values, measurements(o.value(QLatin1String("values"))));
    r.optional(t.dominantPadding, measurement(o.value(QLatin1String("dominantPadding"))));
    r.optional(t.dominantGap, measurement(o.value(QLatin1String("dominantGap"))));
    return finish(r, std::move(t));
}

TokenPartJson SpacingScaleTokens::encode() const
{
    ObjectWriter w;
    w.put(QStringLiteral("values"), values);
    w.put(QStringLiteral("dominantPadding"), dominantPadding);
    w.put(QStringLiteral("dominantGap"), dominantGap);
    return w.result();
}

TokenPartResult<ShadowTokens> ShadowTokens::decode(const QJsonValue &json)
{
    REQUIRE_OBJECT(json)
    ShadowTokens t;
    StrictReader r;
    r.optional(t.styles, withAlternative(o, QStringLiteral("styles"), QStringLiteral("values"), &strings));
    r.optional(t.dominantShadow, string(o.value(QLatin1String("dominantShadow"))));
    r.optional(t.elevation, string(o.value(QLatin1String("elevation"))));
    return finish(r, std::move(t));
}

TokenPartJson ShadowTokens::encode() const
{
    ObjectWriter w;
    w.put(QStringLiteral("styles"), styles);
    w.put(QStringLiteral("dominantShadow"), dominantShadow);
    w.put(QStringLiteral("elevation"), elevation);
    return w.result();
}

TokenPartResult<UIElementStyle> UIElementStyle::decode(const QJsonValue &json)
{
    REQUIRE_OBJECT(json)
    UIElementStyle t;
    StrictReader r;
    r.optional(t.bg, withAlternative(o, QStringLiteral("bg"), QStringLiteral("background"), &string));
    r.optional(t.fg, withAlternative(o, QStringLiteral("fg"), QStringLiteral("color"), &string));
    r.optional(t.radius, withAlternative(o, QStringLiteral("radius"), QStringLiteral("borderRadius"), &measurement));
    r.optional(t.fontSize, measurement(o.value(QLatin1String("fontSize"))));
    r.optional(t.fontWeight, measurement(o.value(QLatin1String("fontWeight"))));
    return finish(r, std::move(t));
}

TokenPartJson UIElementStyle::encode() const
{
    ObjectWriter w;
    w.put(QStringLiteral("bg"), bg);
    w.put(QStringLiteral("fg"), fg);
    w.put(QStringLiteral("radius"), radius);
    w.put(QStringLiteral("fontSize"), fontSize);
    w.put(QStringLiteral("fontWeight"), fontWeight);
    return w.result();
}

TokenPartResult<UIElementToken> UIElementToken::decode(const QJsonValue &json)
{
    REQUIRE_OBJECT(json)
    UIElementToken t;
    StrictReader r;
    r.optional(t.type, string(o.value(QLatin1String("type"))));
    r.optional(t.bbox, numbers(o.value(QLatin1String("bbox"))));
    r.optional(t.label, string(o.value(QLatin1String("label"))));
    r.optional(t.style, record<UIElementStyle>(o.value(QLatin1String("style")), &UIElementStyle::decode));
    return finish(r, std::move(t));
}

TokenPartJson UIElementToken::encode() const
{
    ObjectWriter w;
    w.put(QStringLiteral("type"), type);
    w.put(QStringLiteral("bbox"), bbox);
    w.put(QStringLiteral("label"), label);
    if (style)
        w.putEncoded(QStringLiteral("style"), style->encode());
    return w.result();
}

TokenPartResult<TextBgPair> TextBgPair::decode(const QJsonValue &json)
{
    REQUIRE_OBJECT(json)
    TextBgPair t;
    StrictReader r;
    r.optional(t.text, string(o.value(QLatin1String("text"))));
    r.optional(t.bg, string(o.value(QLatin1String("bg"))));
    r.optional(t.background, string(o.value(QLatin1String("background"))));
    r.optional(t.contrast, number(o.value(QLatin1String("contrast"))));
    r.optional(t.contrastRatio, number(o.value(QLatin1String("contrastRatio"))));
    return finish(r, std::move(t));
}

TokenPartJson TextBgPair::encode() const
{
    ObjectWriter w;
    w.put(QStringLiteral("text"), text);
    w.put(QStringLiteral("bg"), bg);
    w.put(QStringLiteral("background"), background);
    w.put(QStringLiteral("contrast"), contrast);
    w.put(QStringLiteral("contrastRatio"), contrastRatio);
    return w.result();
}

TokenPartResult<CompositionTokens> CompositionTokens::decode(const QJsonValue &json)
{
    REQUIRE_OBJECT(json)
    CompositionTokens t;
    t.layoutType = tolerant(string(o.value(QLatin1String("layoutType"))));
    t.density = tolerant(string(o.value(QLatin1String("density"))));
    t.whitespaceRatio = tolerant(number(o.value(QLatin1String("whitespaceRatio"))));
    t.visualHierarchyDepth = tolerant(integer(o.value(QLatin1String("visualHierarchyDepth"))));
    t.readingOrder = tolerant(any(o.value(QLatin1String("readingOrder"))));
    t.alignmentGrid = tolerant(string(o.value(QLatin1String("alignmentGrid"))));
    t.symmetry = tolerant(string(o.value(QLatin1String("symmetry"))));
    return t;
}

TokenPartJson CompositionTokens::encode() const
{
    ObjectWriter w;
    w.put(QStringLiteral("layoutType"), layoutType);
    w.put(QStringLiteral("density"), density);
    w.put(QStringLiteral("whitespaceRatio"), whitespaceRatio);
    w.put(QStringLiteral("visualHierarchyDepth"), visualHierarchyDepth);
    putAny(w, QStringLiteral("readingOrder"), readingOrder);
    w.put(QStringLiteral("alignmentGrid"), alignmentGrid);
    w.put(QStringLiteral("symmetry"), symmetry);
    return w.result();
}

TokenPartResult<ColorAnalysisTokens> ColorAnalysisTokens::decode(const QJsonValue &json)
{
    REQUIRE_OBJECT(json)
    ColorAnalysisTokens t;
    t.dominantPalette = tolerant(any(o.value(QLatin1String("dominantPalette"))));
    t.contrastLevel = tolerant(string(o.value(QLatin1String("contrastLevel"))));
    t.saturationProfile = tolerant(string(o.value(QLatin1String("saturationProfile"))));
    t.lightness = tolerant(string(o.value(QLatin1String("lightness"))));
    t.textBackgroundPairs =
        tolerant(list<TextBgPair>(o.value(QLatin1String("textBackgroundPairs")), &TextBgPair::decode));
    return t;
}

TokenPartJson ColorAnalysisTokens::encode() const
{
    ObjectWriter w;
    putAny(w, QStringLiteral("dominantPalette"), dominantPalette);
    w.put(QStringLiteral("contrastLevel"), contrastLevel);
    w.put(QStringLiteral("saturationProfile"), saturationProfile);
    w.put(QStringLiteral("lightness"), lightness);
    if (textBackgroundPairs) {
        QJsonArray pairs;
        for (const TextBgPair &pair : *textBackgroundPairs) {
            const TokenPartJson encoded = pair.encode();
            if (!encoded)
                w.fail(encoded.error());
            else
                pairs.append(*encoded);
        }
        w.put(QStringLiteral("textBackgroundPairs"), QJsonValue(pairs));
    }
    return w.result();
}

TokenPartResult<DesignIdentityTokens> DesignIdentityTokens::decode(const QJsonValue &json)
{
    REQUIRE_OBJECT(json)
    DesignIdentityTokens t;
    t.platform = tolerant(string(o.value(QLatin1String("platform"))));
    t.screenType = tolerant(string(o.value(QLatin1String("screenType"))));
    t.appName = tolerant(string(o.value(QLatin1String("appName"))));
    t.designSystemHints = tolerant(any(o.value(QLatin1String("designSystemHints"))));
    return t;
}

TokenPartJson DesignIdentityTokens::encode() const
{
    ObjectWriter w;
    w.put(QStringLiteral("platform"), platform);
    w.put(QStringLiteral("screenType"), screenType);
    w.put(QStringLiteral("appName"), appName);
    putAny(w, QStringLiteral("designSystemHints"), designSystemHints);
    return w.result();
}

TokenPartResult<ProductCategoryTokens> ProductCategoryTokens::decode(const QJsonValue &json)
{
    REQUIRE_OBJECT(json)
    ProductCategoryTokens t;
    t.primary = tolerant(any(o.value(QLatin1String("primary"))));
    t.secondary = tolerant(any(o.value(QLatin1String("secondary"))));
    t.confidence = tolerant(any(o.value(QLatin1String("confidence"))));
    return t;
}

TokenPartJson ProductCategoryTokens::encode() const
{
    ObjectWriter w;
    putAny(w, QStringLiteral("primary"), primary);
    putAny(w, QStringLiteral("secondary"), secondary);
    putAny(w, QStringLiteral("confidence"), confidence);
    return w.result();
}

TokenPartResult<ImageMetaTokens> ImageMetaTokens::decode(const QJsonValue &json)
{
    REQUIRE_OBJECT(json)
    ImageMetaTokens t;
    StrictReader r;
    r.optional(t.aspectRatio, string(o.value(QLatin1String("aspectRatio"))));
    r.optional(t.deviceClass, string(o.value(QLatin1String("deviceClass"))));
    r.optional(t.orientation, string(o.value(QLatin1String("orientation"))));
    return finish(r, std::move(t));
}

TokenPartJson ImageMetaTokens::encode() const
{
    ObjectWriter w;
    w.put(QStringLiteral("aspectRatio"), aspectRatio);
    w.put(QStringLiteral("deviceClass"), deviceClass);
    w.put(QStringLiteral("orientation"), orientation);
    return w.result();
}

TokenPartResult<VisibleTextTokens> VisibleTextTokens::decode(const QJsonValue &json)
{
    REQUIRE_OBJECT(json)
    VisibleTextTokens t;
    StrictReader r;
    r.optional(t.headings, strings(o.value(QLatin1String("headings"))));
    r.optional(t.labels, strings(o.value(QLatin1String("labels"))));
    r.optional(t.bodySnippets, strings(o.value(QLatin1String("bodySnippets"))));
    return finish(r, std::move(t));
}

TokenPartJson VisibleTextTokens::encode() const
{
    ObjectWriter w;
    w.put(QStringLiteral("headings"), headings);
    w.put(QStringLiteral("labels"), labels);
    w.put(QStringLiteral("bodySnippets"), bodySnippets);
    return w.result();
}
