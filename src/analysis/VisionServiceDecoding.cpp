// Reading a model's analysis reply into design tokens.
#include "VisionService.h"

#include "JsonFields.h"

#include <QJsonArray>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAnalysis, "vorla.analysis")

namespace {

QString expectedTypeName(const QString &key)
{
    if (key == QLatin1String("colors") || key == QLatin1String("suggestedTags"))
        return QStringLiteral("Array");
    if (key == QLatin1String("platformConfidence"))
        return QStringLiteral("Double");
    if (key == QLatin1String("analysisDeferred"))
        return QStringLiteral("Bool");
    return QStringLiteral("String");
}

// Where a colour entry fails: not an object, or a missing, null or non-text "hex" / "role".
QString colorDetail(const QString &path, const QJsonValue &entry)
{
    if (!entry.isObject())
        return QStringLiteral("Expected Dictionary at ") + path;
    for (const QString &key : {QStringLiteral("hex"), QStringLiteral("role")}) {
        const QJsonValue value = entry.toObject().value(key);
        const QString fieldPath = path + u'.' + key;
        if (value.isUndefined())
            return QStringLiteral("Missing field ") + fieldPath;
        if (value.isNull())
            return QStringLiteral("Null String at ") + fieldPath;
        if (!value.isString())
            return QStringLiteral("Expected String at ") + fieldPath;
    }
    return QStringLiteral("Invalid JSON or value at ") + path;
}

QString fieldDetail(const QString &key, const QJsonValue &value, DecodingError error)
{
    if (key == QLatin1String("colors") && value.isArray()) {
        const QJsonArray entries = value.toArray();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (!ColorToken::decode(entries.at(i)))
                return colorDetail(key + u'.' + QString::number(i), entries.at(i));
        }
    }
    switch (error) {
    case DecodingError::wrongType:
        return QStringLiteral("Expected ") + expectedTypeName(key) + QStringLiteral(" at ") + key;
    case DecodingError::missingValue:
        return QStringLiteral("Missing field ") + key;
    case DecodingError::notAnObject:
        return QStringLiteral("Expected Dictionary at ") + key;
    case DecodingError::notJson:
    case DecodingError::invalidValue:
        return QStringLiteral("Invalid JSON or value at ") + key;
    }
    return QStringLiteral("Unknown response format");
}

// The first field that keeps `text` from decoding, for the log: each field is tried alone.
QString decodingDetail(const QByteArray &text)
{
    const std::optional<QJsonValue> json = JsonFields::parse(text);
    if (!json)
        return QStringLiteral("Invalid JSON or value at ");
    if (!json->isObject())
        return QStringLiteral("Expected Dictionary at ");
    const QJsonObject object = json->toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const std::expected<DesignTokens, DecodingError> alone = DesignTokens::decode(QJsonObject{{it.key(), it.value()}});
        if (!alone)
            return fieldDetail(it.key(), it.value(), alone.error());
    }
    return QStringLiteral("Unknown response format");
}

bool carriesTokens(const DesignTokens &tokens)
{
    return !tokens.colors.isEmpty() || tokens.fontSize || tokens.typography;
}

} // namespace

std::expected<DesignTokens, VisionError> VisionService::decodeAnalysis(const QString &reply)
{
    QString cleaned = reply;
    cleaned.remove(QStringLiteral("```json"));
    cleaned.remove(QStringLiteral("```"));
    const QByteArray text = cleaned.trimmed().toUtf8();

    std::expected<DesignTokens, DecodingError> decoded = DesignTokens::fromJson(text);
    if (!decoded) {
        qCCritical(lcAnalysis, "Analysis decoding failed: %s", qUtf8Printable(decodingDetail(text)));
        return std::unexpected(VisionError::invalidResponse());
    }
    if (!carriesTokens(*decoded))
        return std::unexpected(VisionError::invalidResponse());
    decoded->rawAnalysis = reply;
    return std::move(*decoded);
}
