#pragma once

#include "LocalServiceLauncher.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QmlWindowRouter;
class UserDefaults;

// The start of the interface and of the backend, side by side.
//
// Without a configured backend the app runs its own local service; the process's endpoints
// point at it once it has printed its address and key, and only then may the application
// object and its stores be built. The onboarding window, where a launch goes until the
// onboarding is complete, does not wait for that: it is built and shown at once without the
// application's objects, which reach it when the application registers its windows (the
// router hands an open window its new provider's properties). The main window shows the
// account's data: it is only compiled meanwhile, and opens as the launch routing decides.
class AppLaunch : public QObject
{
    Q_OBJECT

public:
    AppLaunch(QmlWindowRouter *windows, UserDefaults *defaults, QObject *parent = nullptr);
    ~AppLaunch() override;

    // Starts the local service with `service` (none: the configured backend is ready at once)
    // and meanwhile opens the onboarding window, or compiles the main window.
    void start(std::optional<LocalServiceLauncher::Options> service);
    // Ends the local service.
    void stop();

    bool isBackendReady() const { return m_backendReady; }
    // Whether the onboarding window was opened before the backend was ready.
    bool showedWindowFirst() const { return m_showedWindowFirst; }
    LocalServiceLauncher *service() const { return m_service.get(); }

Q_SIGNALS:
    // The endpoints point at the backend, or the local service did not start (`serviceProblem`
    // says why, for the user): the application may be built now. Emitted once.
    void backendReady(const QString &serviceProblem);

private:
    void showFirstWindow();
    bool completedOnboarding() const;
    void finish(const QString &serviceProblem);

    QPointer<QmlWindowRouter> m_windows;
    QPointer<UserDefaults> m_defaults;
    std::unique_ptr<LocalServiceLauncher> m_service;
    bool m_backendReady = false;
    bool m_showedWindowFirst = false;
};
