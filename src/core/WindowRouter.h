#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Opens and dismisses the application's windows by identifier: "library" (the main window) and
// "onboarding". Opening a window that is already open only brings it to the front; a window
// the user closes counts as dismissed. Features below the application reach the windows through
// it (the settings' sign-out swaps them); the application makes the one router.
class WindowRouter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the window router")

public:
    static constexpr auto libraryWindow = "library";
    static constexpr auto onboardingWindow = "onboarding";

    using QObject::QObject;

    Q_INVOKABLE virtual void openWindow(const QString &identifier) = 0;
    Q_INVOKABLE virtual void dismissWindow(const QString &identifier) = 0;
    virtual bool isWindowOpen(const QString &identifier) const = 0;
    // True when any window of the application is on screen.
    virtual bool hasVisibleWindows() const = 0;
    // Brings the application to the front, whatever other application is active.
    virtual void activateApplication() = 0;
    // Ends every window it made, at once and without announcing it: the application ends, and
    // its objects, which the windows show, go after them.
    virtual void destroyWindows() {}

Q_SIGNALS:
    // A window's content is shown (it was opened) / is gone (dismissed or closed by the user).
    void windowAppeared(const QString &identifier);
    void windowDisappeared(const QString &identifier);
};
