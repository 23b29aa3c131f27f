#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The two frame forms of the Phoenix channel protocol that the feed speaks, each socket in the
// one its URL asks for ("vsn"): 1.0.0 frames are JSON objects {"topic","event","payload","ref",
// "join_ref"}, 2.0.0 frames JSON arrays [join_ref, ref, topic, event, payload].
class FeedSerializer
{
public:
    enum class Version { V1, V2 };

    struct Message
    {
        QString topic;
        QString event;
        QJsonObject payload;
        QJsonValue ref;
        QJsonValue joinRef = QJsonValue::Undefined; // undefined: not sent
    };

    // "1.0.0" (or nothing: the protocol's first version) or "2.0.0"; nothing for another.
    static std::optional<Version> fromName(const QString &vsn);

    static Message decode(Version version, const QByteArray &text);
    // `payload` is JSON text already written; a null `joinRef` is left out of a 1.0.0 frame.
    static QByteArray encode(Version version, const QString &topic, const QString &event, QByteArrayView payload,
                             const QJsonValue &ref, const QJsonValue &joinRef);
};
