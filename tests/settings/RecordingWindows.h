#pragma once

#include "FakeBackend.h"
#include "RecordingAnalyticsClient.h"
#include "UserDefaults.h"
#include "WindowRouter.h"

#include <QJsonValue>
#include <QObject>
#include <QStringList>

// The application's window router as the settings see it: it records each request together
// with what the sign-out had done by then.
class RecordingWindows : public WindowRouter
{
    Q_OBJECT

public:
    // `analytics` and `fake` may be null where a test has none.
    RecordingWindows(UserDefaults *defaults, const RecordingAnalyticsClient *analytics = nullptr,
                     FakeBackend *fake = nullptr)
        : m_defaults(defaults)
        , m_analytics(analytics)
        , m_fake(fake)
    {
    }

    void openWindow(const QString &identifier) override { record(QStringLiteral("open ") + identifier); }
    void dismissWindow(const QString &identifier) override { record(QStringLiteral("dismiss ") + identifier); }
    bool isWindowOpen(const QString &) const override { return false; }
    bool hasVisibleWindows() const override { return false; }
    void activateApplication() override {}

    QStringList calls;
    // At the first request: the defaults, the analytics client and the service's sign-out.
    QString completedThen;
    bool pageKeptThen = false;
    int resetsThen = -1;
    bool loggedOutThen = false;

private:
    void record(const QString &call)
    {
        if (calls.isEmpty()) {
            completedThen = m_defaults->value(QStringLiteral("hasCompletedOnboarding")).value_or(QJsonValue()).toVariant().toString();
            pageKeptThen = m_defaults->contains(QStringLiteral("onboardingCurrentPage"));
            resetsThen = m_analytics ? m_analytics->resetCount() : -1;
            loggedOutThen = m_fake && !m_fake->requestsTo("POST", "/auth/v1/logout").isEmpty();
        }
        calls.append(call);
    }

    UserDefaults *m_defaults;
    const RecordingAnalyticsClient *m_analytics;
    FakeBackend *m_fake;
};
