#include "JSONDocument.h"

#include "JsonFields.h"

namespace {

// Standard alphabet, length a multiple of four, "=" only as one or two final characters.
// Anything else (white space, line breaks, the URL-safe alphabet, missing padding) is refused.
std::optional<QByteArray> strictBase64(const QByteArray &text)
{
    if (text.isEmpty() || text.size() % 4 != 0)
        return std::nullopt;
    qsizetype padding = 0;
    if (text.endsWith("=="))
        padding = 2;
    else if (text.endsWith('='))
        padding = 1;
    const qsizetype body = text.size() - padding;
    for (qsizetype i = 0; i < body; ++i) {
        const char c = text[i];
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                        || c == '+' || c == '/';
        if (!ok)
            return std::nullopt;
    }
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

std::optional<QByteArray> payloadOfString(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (JsonFields::parse(bytes))
        return bytes;
    const std::optional<QByteArray> decoded = strictBase64(bytes);
    if (decoded && JsonFields::parse(*decoded))
        return decoded;
    return std::nullopt;
}

} // namespace

JSONDocument JSONDocument::decode(const QJsonValue &json)
{
    if (json.isString())
        return {payloadOfString(json.toString())};
    if (json.isObject())
        return {JsonFields::compact(json)};
    return {};
}

std::expected<QJsonValue, EncodingError> JSONDocument::encode() const
{
    if (!data)
        return QJsonValue(QJsonValue::Null);
    const std::optional<QJsonValue> payload = JsonFields::parse(*data);
    if (!payload)
        return std::unexpected(EncodingError::invalidDocument);
    return *payload;
}
