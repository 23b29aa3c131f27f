#include "RecordingAnalyticsClient.h"

void RecordingAnalyticsClient::registerSuperProperties(const QVariantMap &properties)
{
    m_superProperties.insert(properties);
}

void RecordingAnalyticsClient::capture(const QString &event, const QVariantMap &properties)
{
    m_captures.append({event, properties});
}

void RecordingAnalyticsClient::identify(const QString &distinctId, const QVariantMap &set,
                                        const QVariantMap &setOnce)
{
    m_identifies.append({distinctId, set, setOnce});
}
