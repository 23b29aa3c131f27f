#include "AnyCodable.h"

#include "JsonFields.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

AnyCodable AnyCodable::decode(const QJsonValue &json)
{
    switch (json.type()) {
    case QJsonValue::String:
        return {json.toString()};
    case QJsonValue::Double:
        if (JsonFields::isIntegral(json))
            return {**JsonFields::integer(json)};
        return {json.toDouble()};
    case QJsonValue::Bool:
        return {json.toBool()};
    case QJsonValue::Array: {
        List items;
        const QJsonArray array = json.toArray();
        items.reserve(array.size());
        for (const QJsonValue &element : array)
            items.push_back(decode(element));
        return {std::move(items)};
    }
    case QJsonValue::Object: {
        Map members;
        const QJsonObject object = json.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            members.emplace(it.key(), decode(it.value()));
        return {std::move(members)};
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {Null{}};
}

std::expected<QJsonValue, EncodingError> AnyCodable::encode() const
{
    struct Encoder
    {
        std::expected<QJsonValue, EncodingError> operator()(Null) const { return QJsonValue(); }
        std::expected<QJsonValue, EncodingError> operator()(const QString &s) const { return QJsonValue(s); }
        std::expected<QJsonValue, EncodingError> operator()(qint64 i) const { return QJsonValue(i); }
        std::expected<QJsonValue, EncodingError> operator()(double d) const
        {
            if (!std::isfinite(d))
                return std::unexpected(EncodingError::nonFiniteNumber);
            return QJsonValue(d);
        }
        std::expected<QJsonValue, EncodingError> operator()(bool b) const { return QJsonValue(b); }
        std::expected<QJsonValue, EncodingError> operator()(const List &items) const
        {
            QJsonArray array;
            for (const AnyCodable &item : items) {
                const std::expected<QJsonValue, EncodingError> encoded = item.encode();
                if (!encoded)
                    return encoded;
                array.append(*encoded);
            }
            return QJsonValue(array);
        }
        std::expected<QJsonValue, EncodingError> operator()(const Map &members) const
        {
            QJsonObject object;
            for (const auto &[key, member] : members) {
                const std::expected<QJsonValue, EncodingError> encoded = member.encode();
                if (!encoded)
                    return encoded;
                object.insert(key, *encoded);
            }
            return QJsonValue(object);
        }
    };
    return std::visit(Encoder{}, value);
}
