#pragma once

#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

#include <functional>

class CaptureManager;
class NotificationCenter;
class SoftwareUpdater;
class WindowRouter;

// The menu commands of the main window: "Settings…" (Ctrl+,), File "New Screenshot",
// "New Recording" and "Upload Image…" (Ctrl+Shift+U), "Check for Updates..." and "Quit"
// (Ctrl+Q). The window shows them as actions; what they do and when they are enabled is
// decided here.
class AppCommands : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application object provides the commands")
    Q_PROPERTY(bool newScreenshotEnabled READ newScreenshotEnabled NOTIFY newScreenshotEnabledChanged)
    Q_PROPERTY(bool checkForUpdatesEnabled READ checkForUpdatesEnabled NOTIFY checkForUpdatesEnabledChanged)
    Q_PROPERTY(QString settingsShortcut READ settingsShortcut CONSTANT)
    Q_PROPERTY(QString uploadImageShortcut READ uploadImageShortcut CONSTANT)
    Q_PROPERTY(QString quitShortcut READ quitShortcut CONSTANT)

public:
    AppCommands(WindowRouter *windows, NotificationCenter *notifications, CaptureManager *captureManager,
                SoftwareUpdater *softwareUpdater, QObject *parent = nullptr);

    static QString settingsShortcut() { return QStringLiteral("Ctrl+,"); }
    static QString uploadImageShortcut() { return QStringLiteral("Ctrl+Shift+U"); }
    static QString quitShortcut() { return QStringLiteral("Ctrl+Q"); }

    // What Quit does (the application object's quit); nothing when unset.
    std::function<void()> quitter;

    bool newScreenshotEnabled() const;
    bool checkForUpdatesEnabled() const;

    // Opens the main window, then asks it for its settings page.
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void newScreenshot();
    Q_INVOKABLE void newRecording();
    // Imports an image; during a capture it brings up the main window's upload page instead.
    Q_INVOKABLE void uploadImage();
    Q_INVOKABLE void checkForUpdates();
    Q_INVOKABLE void quit();

Q_SIGNALS:
    void newScreenshotEnabledChanged();
    void checkForUpdatesEnabledChanged();

private:
    QPointer<WindowRouter> m_windows;
    QPointer<NotificationCenter> m_notifications;
    QPointer<CaptureManager> m_captureManager;
    QPointer<SoftwareUpdater> m_softwareUpdater;
};
