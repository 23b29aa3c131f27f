#pragma once

#include <QJsonObject>
#include <QSet>
#include <QString>

// What the backend's accounts API says of itself (GET /auth/v1/settings): the sign-in
// providers it offers, by name ("email", "google", "apple"…), from its "external" object.
struct AuthSettings
{
    QSet<QString> providers;

    static AuthSettings fromJson(const QJsonObject &object)
    {
        AuthSettings settings;
        const QJsonObject external = object.value(QLatin1String("external")).toObject();
        for (auto it = external.constBegin(); it != external.constEnd(); ++it) {
            if (it.value().toBool())
                settings.providers.insert(it.key());
        }
        return settings;
    }

    bool offers(const QString &provider) const { return providers.contains(provider); }
};
