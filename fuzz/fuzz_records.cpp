// Feeds arbitrary bytes to the design-token and JSON-document readers and checks that they
// never crash and that what they accept is sound:
//  - a document that decodes encodes, and decoding that encoding gives the same encoding;
//  - a JSON document read from any column form holds JSON text and can be written again.

#include "DesignTokens.h"
#include "JSONDocument.h"
#include "JsonFields.h"

#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkTokens(const QByteArray &bytes)
{
    const std::expected<DesignTokens, DecodingError> tokens = DesignTokens::fromJson(bytes);
    if (!tokens)
        return;
    const std::expected<QJsonObject, EncodingError> encoded = tokens->encode();
    check(encoded.has_value());
    const std::expected<DesignTokens, DecodingError> again = DesignTokens::decode(*encoded);
    check(again.has_value());
    const std::expected<QJsonObject, EncodingError> reencoded = again->encode();
    check(reencoded.has_value() && *reencoded == *encoded);
}

void checkDocument(const JSONDocument &document)
{
    if (!document.data)
        return;
    check(JsonFields::parse(*document.data).has_value());
    check(document.encode().has_value());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkTokens(bytes);
    checkDocument(JSONDocument::decode(QJsonValue(QString::fromUtf8(bytes))));
    if (const std::optional<QJsonValue> json = JsonFields::parse(bytes)) {
        checkDocument(JSONDocument::decode(*json));
        if (json->isObject()) {
            for (const QJsonValue &member : json->toObject())
                checkDocument(JSONDocument::decode(member));
        }
    }
    return 0;
}
