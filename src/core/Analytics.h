#pragma once

#include "AnalyticsEvent.h"
#include "AnalyticsUser.h"

#include <QString>
#include <QVariantMap>

#include <memory>

class AnalyticsClient;
class Clock;

// The application's product analytics: one shared client for the process, configured once at
// start. Every event goes through track(); the common properties travel with each of them.
class Analytics
{
public:
    // Sets up the shared client for the analytics project of ServiceEndpoints::current() (it
    // sends nothing when no project key is configured), registers the common properties and
    // turns on the application lifecycle events. Call once, on the GUI thread, after the
    // application object exists.
    static void configure();

    // Replaces the shared client (tests install a RecordingAnalyticsClient); null: none.
    static void setClient(std::shared_ptr<AnalyticsClient> client);
    static AnalyticsClient *client();
    // The clock that stamps identification times (the computer's clock unless set).
    static void setClock(Clock *clock);

    // "platform" and "app_version", worked out afresh on each call.
    static QVariantMap commonProperties();

    // Sends `event` with the caller's properties and the common ones (the caller's value wins
    // on a clash). Safe from any thread.
    static void track(AnalyticsEvent event, const QVariantMap &properties = {});
    // Identifies the signed-in person with the person properties of the analytics project.
    static void identify(const AnalyticsUser &user, const QVariantMap &personProperties = {});
    // Sends "vorla_active_usage" for `trigger` ("foreground", "library_opened").
    static void trackActiveUsage(const QString &trigger);
    // After sign-out: later events go out under a new anonymous id.
    static void reset();

    // Person properties of an identification at `now` (exposed for tests of the wire form).
    static QVariantMap personSetProperties(const AnalyticsUser &user,
                                           const QVariantMap &personProperties,
                                           const QDateTime &now);
    static QVariantMap personSetOnceProperties(const AnalyticsUser &user, const QDateTime &now);
};
