#include "AppLaunch.h"

#include "ApplicationFont.h"
#include "BackendReadiness.h"
#include "QmlWindowRouter.h"
#include "UserDefaults.h"
#include "VorlaApp.h"
#include "WelcomeStepFonts.h"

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
    // The first window compiles on the loader thread from here on (once Qt's own modules are
    // imported), while this thread starts the service and prepares the window's text.
    if (m_windows && !completedOnboarding())
        m_windows->startPreparingWindow(QStringLiteral("OnboardingWindow"));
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
    if (completedOnboarding()) {
        m_windows->prepareWindow(QStringLiteral("LibraryWindow"));
        return;
    }
    // This thread prepares the first step's text while the loader thread compiles the window
    // (from start() on); opening it then waits only for what is left of the compile.
    ApplicationFont::prepare(WelcomeStepFonts::all());
    // What the window shows before the application's objects come waits for BackendReadiness.
    m_windows->registerWindow(QLatin1String(WindowRouter::onboardingWindow), QStringLiteral("OnboardingWindow"), {});
    m_windows->openWindow(QLatin1String(WindowRouter::onboardingWindow));
    m_showedWindowFirst = m_windows->isWindowOpen(QLatin1String(WindowRouter::onboardingWindow));
}

bool AppLaunch::completedOnboarding() const
{
    return m_defaults && m_defaults->boolValue(QLatin1String(VorlaApp::hasCompletedOnboardingKey), false);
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
