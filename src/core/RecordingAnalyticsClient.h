#pragma once

#include "AnalyticsClient.h"

#include <QList>

// An analytics client for tests: records every call, sends nothing.
class RecordingAnalyticsClient final : public AnalyticsClient
{
public:
    struct Capture
    {
        QString event;
        QVariantMap properties;
    };
    struct Identify
    {
        QString distinctId;
        QVariantMap set;
        QVariantMap setOnce;
    };

    void registerSuperProperties(const QVariantMap &properties) override;
    void capture(const QString &event, const QVariantMap &properties) override;
    void identify(const QString &distinctId, const QVariantMap &set,
                  const QVariantMap &setOnce) override;
    void reset() override { ++m_resets; }

    const QVariantMap &superProperties() const { return m_superProperties; }
    const QList<Capture> &captures() const { return m_captures; }
    const QList<Identify> &identifies() const { return m_identifies; }
    int resetCount() const { return m_resets; }

private:
    QVariantMap m_superProperties;
    QList<Capture> m_captures;
    QList<Identify> m_identifies;
    int m_resets = 0;
};
