#include "AppCommands.h"

#include "CaptureManager.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "ScreenRecorder.h"
#include "SoftwareUpdater.h"
#include "VorlaApp.h"
#include "WindowRouter.h"

namespace {

const QString fileMenuSurface = QStringLiteral("file_menu");

} // namespace

AppCommands::AppCommands(WindowRouter *windows, NotificationCenter *notifications, CaptureManager *captureManager,
                         SoftwareUpdater *softwareUpdater, QObject *parent)
    : QObject(parent)
    , m_windows(windows)
    , m_notifications(notifications)
    , m_captureManager(captureManager)
    , m_softwareUpdater(softwareUpdater)
{
    connect(captureManager, &CaptureManager::stateChanged, this, &AppCommands::newScreenshotEnabledChanged);
    connect(softwareUpdater, &SoftwareUpdater::canCheckForUpdatesChanged, this,
            &AppCommands::checkForUpdatesEnabledChanged);
}

bool AppCommands::newScreenshotEnabled() const
{
    return m_captureManager && m_captureManager->isIdle();
}

bool AppCommands::checkForUpdatesEnabled() const
{
    return m_softwareUpdater && m_softwareUpdater->canCheckForUpdates();
}

void AppCommands::openSettings()
{
    if (m_windows)
        m_windows->openWindow(QLatin1String(WindowRouter::libraryWindow));
    if (m_notifications)
        m_notifications->post(LibraryNotifications::openSettings);
}

void AppCommands::newScreenshot()
{
    if (newScreenshotEnabled())
        m_captureManager->startCapture(fileMenuSurface);
}

void AppCommands::newRecording()
{
    ScreenRecorder::shared().open(fileMenuSurface);
}

void AppCommands::uploadImage()
{
    if (m_captureManager && m_captureManager->isIdle()) {
        m_captureManager->importImage(fileMenuSurface);
        return;
    }
    if (m_windows)
        m_windows->openWindow(QLatin1String(WindowRouter::libraryWindow));
    if (m_notifications)
        m_notifications->post(LibraryNotifications::openLibraryUpload);
}

void AppCommands::checkForUpdates()
{
    if (checkForUpdatesEnabled())
        m_softwareUpdater->checkForUpdates();
}

void AppCommands::quit()
{
    if (quitter)
        quitter();
}
