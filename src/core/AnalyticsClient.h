#pragma once

#include <QString>
#include <QVariantMap>

// The product-analytics client: queues events for the analytics service. Calls return at
// once; delivery happens later and its failures are the client's own business.
class AnalyticsClient
{
public:
    virtual ~AnalyticsClient() = default;

    // Properties added to every event the client sends, where the event has no such key.
    virtual void registerSuperProperties(const QVariantMap &properties) = 0;
    virtual void capture(const QString &event, const QVariantMap &properties) = 0;
    // From now on events are sent for `distinctId`; `set` replaces the person's properties,
    // `setOnce` is kept by the service only the first time it arrives.
    virtual void identify(const QString &distinctId, const QVariantMap &set,
                          const QVariantMap &setOnce) = 0;
    // Forgets the identified person: later events go out under a new anonymous id.
    virtual void reset() = 0;
};
