#pragma once

#include "Analytics.h"
#include "RecordingAnalyticsClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace OnboardingTest {

// Each capture as "<event> <its own properties, without the common ones, as compact JSON>".
inline QStringList recordedEvents(const RecordingAnalyticsClient &analytics)
{
    const QVariantMap common = Analytics::commonProperties();
    QStringList list;
    for (const auto &capture : analytics.captures()) {
        QVariantMap own = capture.properties;
        for (auto it = common.cbegin(); it != common.cend(); ++it) {
            if (own.value(it.key()) == it.value())
                own.remove(it.key());
        }
        list.append(capture.event + u' '
                    + QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(own)).toJson(QJsonDocument::Compact)));
    }
    return list;
}

} // namespace OnboardingTest
