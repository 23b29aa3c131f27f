#include "FeedSerializer.h"

#include "JsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A ref or join_ref as it came: a string, a number, or else null.
void writeRef(JsonWriter &out, const QJsonValue &ref)
{
    if (ref.isString())
        out.string(ref.toString());
    else if (ref.isDouble() && ref.toDouble() == double(ref.toInteger()))
        out.integer(ref.toInteger());
    else if (ref.isDouble())
        out.number(ref.toDouble());
    else
        out.null();
}

} // namespace

std::optional<FeedSerializer::Version> FeedSerializer::fromName(const QString &vsn)
{
    if (vsn.isEmpty() || vsn == QLatin1String("1.0.0"))
        return Version::V1;
    if (vsn == QLatin1String("2.0.0"))
        return Version::V2;
    return std::nullopt;
}

FeedSerializer::Message FeedSerializer::decode(Version version, const QByteArray &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    Message message;
    if (version == Version::V2) {
        const QJsonArray frame = document.array();
        message.joinRef = frame.size() > 0 ? frame.at(0) : QJsonValue(QJsonValue::Undefined);
        message.ref = frame.at(1);
        message.topic = frame.at(2).toString();
        message.event = frame.at(3).toString();
        message.payload = frame.at(4).toObject();
        if (message.joinRef.isNull())
            message.joinRef = QJsonValue::Undefined;
        return message;
    }
    const QJsonObject frame = document.object();
    message.topic = frame.value(QLatin1String("topic")).toString();
    message.event = frame.value(QLatin1String("event")).toString();
    message.payload = frame.value(QLatin1String("payload")).toObject();
    message.ref = frame.value(QLatin1String("ref"));
    message.joinRef = frame.value(QLatin1String("join_ref"));
    return message;
}

QByteArray FeedSerializer::encode(Version version, const QString &topic, const QString &event, QByteArrayView payload,
                                  const QJsonValue &ref, const QJsonValue &joinRef)
{
    JsonWriter out;
    if (version == Version::V2) {
        out.beginArray();
        writeRef(out, joinRef);
        writeRef(out, ref);
        out.string(topic);
        out.string(event);
        out.raw(payload);
        out.endArray();
        return out.take();
    }
    out.beginObject();
    out.key(u"topic");
    out.string(topic);
    out.key(u"event");
    out.string(event);
    out.key(u"payload");
    out.raw(payload);
    if (!ref.isUndefined()) {
        out.key(u"ref");
        writeRef(out, ref);
    }
    if (!joinRef.isNull() && !joinRef.isUndefined()) {
        out.key(u"join_ref");
        writeRef(out, joinRef);
    }
    out.endObject();
    return out.take();
}
