#include "AppLaunch.h"

#include "ApplicationFont.h"
#include "BackendReadiness.h"
#include "QmlWindowRouter.h"
#include "UserDefaults.h"
#include "VorlaApp.h"

AppLaunch::AppLaunch(QmlWindowRouter *windows, UserDefaults *defaults, QObject *parent)
    : QObject(parent)
    , m_windows(windows)
    , m_defaults(defaults)
{
}

AppLaunch::~AppLaunch() = default;

void AppLaunch::start(std::optional<LocalServiceLauncher::Options> service)
{
    ApplicationFont::preload(); // while the first window's QML loads
    if (!service) {
        finish({});
        return;
    }
    // Until the service answers, whatever needs the backend waits.
    BackendReadiness::shared().expect();
    m_service = std::make_unique<LocalServiceLauncher>(std::move(*service), m_defaults);
    connect(m_service.get(), &LocalServiceLauncher::started, this, [this] {
        const LocalServiceLauncher::Announcement announcement = *m_service->announcement();
        LocalServiceLauncher::pointEndpointsAt(announcement.url, announcement.anonKey);
        finish({});
    });
    connect(m_service.get(), &LocalServiceLauncher::failed, this, [this](const QString &problem) {
        qWarning("%s", qPrintable(problem));
        finish(problem);
    });
    m_service->start(); // the child runs on by itself from here
    if (!m_backendReady)
        showFirstWindow();
}

void AppLaunch::showFirstWindow()
{
    if (!m_windows)
        return;
    const bool completedOnboarding
        = m_defaults && m_defaults->boolValue(QLatin1String(VorlaApp::hasCompletedOnboardingKey), false);
    if (completedOnboarding) {
        m_windows->prepareWindow(QStringLiteral("LibraryWindow"));
        return;
    }
    // What the window shows before the application's objects come waits for BackendReadiness.
    m_windows->registerWindow(QLatin1String(WindowRouter::onboardingWindow), QStringLiteral("OnboardingWindow"), {});
    m_windows->openWindow(QLatin1String(WindowRouter::onboardingWindow));
    m_showedWindowFirst = m_windows->isWindowOpen(QLatin1String(WindowRouter::onboardingWindow));
}

void AppLaunch::finish(const QString &serviceProblem)
{
    if (m_backendReady)
        return;
    m_backendReady = true;
    BackendReadiness::shared().markReady();
    Q_EMIT backendReady(serviceProblem);
}

void AppLaunch::stop()
{
    if (m_service)
        m_service->stop();
}
