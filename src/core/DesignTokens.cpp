#include "DesignTokens.h"

#include "JsonFields.h"
#include "JsonTextWriter.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

using namespace JsonFields;

namespace {

// A rich part: any failure leaves it absent.
template<typename T>
std::optional<T> richPart(const QJsonObject &object, QLatin1String key)
{
    return tolerant(record<T>(object.value(key), &T::decode));
}

template<typename T>
void putPart(ObjectWriter &writer, const QString &key, const std::optional<T> &part)
{
    if (part)
        writer.putEncoded(key, part->encode());
}

// The text writer's members, each left out when absent.
void member(JsonTextWriter &w, const char *key, const std::optional<QString> &value)
{
    if (value) {
        w.key(QLatin1StringView(key));
        w.string(*value);
    }
}

void member(JsonTextWriter &w, const char *key, const QString &value)
{
    w.key(QLatin1StringView(key));
    w.string(value);
}

void member(JsonTextWriter &w, const char *key, const QStringList &value)
{
    w.key(QLatin1StringView(key));
    w.strings(value);
}

// A rich part as its encoder writes it; false when it does not encode.
template<typename T>
bool partMember(JsonTextWriter &w, const char *key, const std::optional<T> &part)
{
    if (!part)
        return true;
    const TokenPartJson encoded = part->encode();
    if (!encoded)
        return false;
    w.key(QLatin1StringView(key));
    w.value(QJsonValue(*encoded));
    return true;
}

void colorsMember(JsonTextWriter &w, const QList<ColorToken> &colors)
{
    w.key(QLatin1StringView("colors"));
    w.beginArray();
    for (const ColorToken &color : colors) {
        w.beginObject();
        member(w, "hex", color.hex);
        member(w, "role", color.role);
        w.endObject();
    }
    w.endArray();
}

bool elementsMember(JsonTextWriter &w, const std::optional<QList<UIElementToken>> &elements)
{
    if (!elements)
        return true;
    w.key(QLatin1StringView("elements"));
    w.beginArray();
    for (const UIElementToken &element : *elements) {
        const TokenPartJson encoded = element.encode();
        if (!encoded)
            return false;
        w.value(QJsonValue(*encoded));
    }
    w.endArray();
    return true;
}

// The typography part as TypographyTokens::encode() writes it (it cannot fail), its fields in
// the order of their keys' bytes.
void typographyMember(JsonTextWriter &w, const std::optional<TypographyTokens> &part)
{
    if (!part)
        return;
    w.key(QLatin1StringView("typography"));
    w.beginObject();
    member(w, "dominantFamily", part->dominantFamily);
    member(w, "dominantSize", part->dominantSize);
    member(w, "dominantWeight", part->dominantWeight);
    if (part->hierarchyLevels) {
        w.key(QLatin1StringView("hierarchyLevels"));
        w.integer(*part->hierarchyLevels);
    }
    member(w, "lineHeight", part->lineHeight);
    if (part->scale)
        member(w, "scale", *part->scale);
    if (part->weights)
        member(w, "weights", *part->weights);
    w.endObject();
}

// The members of `encode()` in the order QJsonObject keeps them (their keys' bytes), up to
// "padding"; false when a part does not encode.
bool writeFirstMembers(JsonTextWriter &w, const DesignTokens &t)
{
    if (t.analysisDeferred) {
        w.key(QLatin1StringView("analysisDeferred"));
        w.boolean(*t.analysisDeferred);
    }
    member(w, "borderRadius", t.borderRadius);
    bool ok = partMember(w, "colorAnalysis", t.colorAnalysis);
    colorsMember(w, t.colors);
    ok = partMember(w, "composition", t.composition) && ok;
    ok = partMember(w, "designIdentity", t.designIdentity) && ok;
    ok = elementsMember(w, t.elements) && ok;
    member(w, "fontSize", t.fontSize);
    member(w, "fontWeight", t.fontWeight);
    ok = partMember(w, "imageMeta", t.imageMeta) && ok;
    member(w, "padding", t.padding);
    return ok;
}

// The members after "padding"; false for a non-finite number or a part that does not encode.
bool writeLastMembers(JsonTextWriter &w, const DesignTokens &t)
{
    bool ok = true;
    if (t.platformConfidence) {
        ok = std::isfinite(*t.platformConfidence);
        w.key(QLatin1StringView("platformConfidence"));
        if (ok)
            w.number(*t.platformConfidence);
    }
    ok = partMember(w, "productCategory", t.productCategory) && ok;
    member(w, "rawAnalysis", t.rawAnalysis);
    if (t.schemaVersion) {
        w.key(QLatin1StringView("schemaVersion"));
        w.integer(*t.schemaVersion);
    }
    member(w, "shadow", t.shadow);
    ok = partMember(w, "shadows", t.shadows) && ok;
    ok = partMember(w, "shapes", t.shapes) && ok;
    member(w, "spacing", t.spacing);
    ok = partMember(w, "spacingScale", t.spacingScale) && ok;
    member(w, "suggestedCategory", t.suggestedCategory);
    member(w, "suggestedName", t.suggestedName);
    member(w, "suggestedPlatform", t.suggestedPlatform);
    member(w, "suggestedProjectName", t.suggestedProjectName);
    member(w, "suggestedTags", t.suggestedTags);
    typographyMember(w, t.typography);
    ok = partMember(w, "visibleText", t.visibleText) && ok;
    return ok;
}

} // namespace

const DesignTokens &DesignTokens::empty()
{
    static const DesignTokens value;
    return value;
}

std::expected<DesignTokens, DecodingError> DesignTokens::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    const auto at = [&o](const char *key) { return o.value(QLatin1String(key)); };

    DesignTokens t;
    StrictReader r;
    r.withDefault(t.colors, list<ColorToken>(at("colors"), &ColorToken::decode), {});
    r.optional(t.borderRadius, measurement(at("borderRadius")));
    r.optional(t.shadow, string(at("shadow")));
    r.optional(t.padding, measurement(at("padding")));
    r.optional(t.fontSize, measurement(at("fontSize")));
    r.optional(t.fontWeight, measurement(at("fontWeight")));
    r.optional(t.spacing, measurement(at("spacing")));
    r.withDefault(t.suggestedTags, strings(at("suggestedTags")), {});
    r.optional(t.suggestedName, string(at("suggestedName")));
    r.optional(t.suggestedCategory, string(at("suggestedCategory")));
    r.optional(t.suggestedPlatform, string(at("suggestedPlatform")));
    r.optional(t.platformConfidence, number(at("platformConfidence")));
    r.optional(t.suggestedProjectName, string(at("suggestedProjectName")));
    r.withDefault(t.rawAnalysis, string(at("rawAnalysis")), {});
    r.optional(t.analysisDeferred, boolean(at("analysisDeferred")));
    if (const std::optional<DecodingError> error = r.error())
        return std::unexpected(*error);

    t.typography = richPart<TypographyTokens>(o, QLatin1String("typography"));
    t.shapes = richPart<ShapeTokens>(o, QLatin1String("shapes"));
    t.spacingScale = richPart<SpacingScaleTokens>(o, QLatin1String("spacingScale"));
    t.shadows = richPart<ShadowTokens>(o, QLatin1String("shadows"));
    t.elements = tolerant(list<UIElementToken>(at("elements"), &UIElementToken::decode));
    t.composition = richPart<CompositionTokens>(o, QLatin1String("composition"));
    t.colorAnalysis = richPart<ColorAnalysisTokens>(o, QLatin1String("colorAnalysis"));
    t.designIdentity = richPart<DesignIdentityTokens>(o, QLatin1String("designIdentity"));
    t.productCategory = richPart<ProductCategoryTokens>(o, QLatin1String("productCategory"));
    t.imageMeta = richPart<ImageMetaTokens>(o, QLatin1String("imageMeta"));
    t.visibleText = richPart<VisibleTextTokens>(o, QLatin1String("visibleText"));
    t.schemaVersion = tolerant(integer(at("schemaVersion")));
    return t;
}

std::expected<DesignTokens, DecodingError> DesignTokens::fromJson(const QByteArray &text)
{
    const std::optional<QJsonValue> json = parse(text);
    if (!json)
        return std::unexpected(DecodingError::notJson);
    return decode(*json);
}

DesignTokens DesignTokens::fromJsonOrEmpty(const QByteArray &text)
{
    std::expected<DesignTokens, DecodingError> tokens = fromJson(text);
    return tokens ? std::move(*tokens) : empty();
}

std::expected<QJsonObject, EncodingError> DesignTokens::encode() const
{
    ObjectWriter w;
    QJsonArray palette;
    for (const ColorToken &color : colors)
        palette.append(color.encode());
    w.put(QStringLiteral("colors"), QJsonValue(palette));
    w.put(QStringLiteral("borderRadius"), borderRadius);
    w.put(QStringLiteral("shadow"), shadow);
    w.put(QStringLiteral("padding"), padding);
    w.put(QStringLiteral("fontSize"), fontSize);
    w.put(QStringLiteral("fontWeight"), fontWeight);
    w.put(QStringLiteral("spacing"), spacing);
    w.put(QStringLiteral("suggestedTags"), suggestedTags);
    w.put(QStringLiteral("suggestedName"), suggestedName);
    w.put(QStringLiteral("suggestedCategory"), suggestedCategory);
    w.put(QStringLiteral("suggestedPlatform"), suggestedPlatform);
    w.put(QStringLiteral("platformConfidence"), platformConfidence);
    w.put(QStringLiteral("suggestedProjectName"), suggestedProjectName);
    w.put(QStringLiteral("rawAnalysis"), rawAnalysis);
    w.put(QStringLiteral("analysisDeferred"), analysisDeferred);

    putPart(w, QStringLiteral("typography"), typography);
    putPart(w, QStringLiteral("shapes"), shapes);
    putPart(w, QStringLiteral("spacingScale"), spacingScale);
    putPart(w, QStringLiteral("shadows"), shadows);
    if (elements) {
        QJsonArray array;
        for (const UIElementToken &element : *elements) {
            const TokenPartJson encoded = element.encode();
            if (!encoded)
                w.fail(encoded.error());
            else
                array.append(*encoded);
        }
        w.put(QStringLiteral("elements"), QJsonValue(array));
    }
    putPart(w, QStringLiteral("composition"), composition);
    putPart(w, QStringLiteral("colorAnalysis"), colorAnalysis);
    putPart(w, QStringLiteral("designIdentity"), designIdentity);
    putPart(w, QStringLiteral("productCategory"), productCategory);
    putPart(w, QStringLiteral("imageMeta"), imageMeta);
    putPart(w, QStringLiteral("visibleText"), visibleText);
    w.put(QStringLiteral("schemaVersion"), schemaVersion);
    return w.result();
}

// Written as text directly: building the QJsonObject first cost most of a sync run's row
// decoding. The bytes are those of encode()'s object written compact.
std::expected<QByteArray, EncodingError> DesignTokens::toJson() const
{
    JsonTextWriter w;
    w.beginObject();
    const bool first = writeFirstMembers(w, *this);
    const bool last = writeLastMembers(w, *this);
    w.endObject();
    if (first && last)
        return w.take();
    // A non-finite number: encode() names the failure as it always has.
    const std::expected<QJsonObject, EncodingError> object = encode();
    if (!object)
        return std::unexpected(object.error());
    return QJsonDocument(*object).toJson(QJsonDocument::Compact);
}
