// The capture's own windows and the system services behind them: the QML engine, the overlay
// and flow views, the screens' pixels, the alert window, the file dialog and the flow window.
#include "CaptureManager.h"

#include "AlertPresenter.h"
#include "CaptureFlowPlacement.h"
#include "CaptureQml.h"
#include "CloudSyncService.h"
#include "DisplayFreezer.h"
#include "ImageFileChooser.h"
#include "LibraryStore.h"
#include "QmlEngineSetup.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

void CaptureManager::setQmlEngine(QQmlEngine *engine)
{
    m_qmlEngine = engine;
}

QQmlEngine *CaptureManager::qmlEngine()
{
    if (m_qmlEngine)
        return m_qmlEngine;
    if (!m_ownQmlEngine) {
        m_ownQmlEngine = std::make_unique<QQmlEngine>();
        QmlEngineSetup::configure(*m_ownQmlEngine);
    }
    return m_ownQmlEngine.get();
}

void CaptureManager::setOverlayView(QQmlComponent *component)
{
    m_overlayView = component;
}

QQmlComponent *CaptureManager::overlayView()
{
    if (m_overlayView)
        return m_overlayView;
    if (!m_defaultOverlayView)
        m_defaultOverlayView = CaptureQml::component(qmlEngine(), "CaptureRegionSelector", nullptr);
    return m_defaultOverlayView;
}

void CaptureManager::setFlowView(QQmlComponent *component)
{
    m_flowView = component;
}

void CaptureManager::setDisplayFreezer(std::unique_ptr<DisplayFreezer> freezer)
{
    m_displayFreezer = std::move(freezer); // none: the session's, chosen when a capture runs
}

void CaptureManager::setCaptureAccess(const std::optional<CaptureAccess> &access)
{
    m_captureAccess = access;
}

CaptureAccess CaptureManager::captureAccess() const
{
    return m_captureAccess.value_or(CaptureAccess::current());
}

ImageFileChooser *CaptureManager::imageChooser()
{
    if (!m_imageChooser)
        m_imageChooser = new ImageFileChooser(qmlEngine(), this);
    return m_imageChooser;
}

void CaptureManager::showAlertWindow()
{
    if (!m_alertWindow)
        m_alertWindow = CaptureQml::createWindow(qmlEngine(), "CaptureAlertWindow",
                                                 {{QStringLiteral("presenter"), QVariant::fromValue(m_alerts)}});
}

void CaptureManager::showFlowWindow()
{
    if (m_flowWindow) {
        m_flowWindow->show();
        m_flowWindow->raise();
        m_flowWindow->requestActivate();
        return;
    }
    const QList<CaptureFlowPlacement::Screen> screens = CaptureFlowPlacement::screens();
    QScreen *screen = CaptureFlowPlacement::screenUnderMouse();
    const int index = int(QGuiApplication::screens().indexOf(screen));
    const int maxHeight = index >= 0 ? CaptureFlowPlacement::maximumHeightOn(screens[index])
                                     : CaptureFlowPlacement::maximumHeight;

    // Stores of the window's own when the application linked none; they go with it.
    std::unique_ptr<CloudSyncService> ownSync;
    std::unique_ptr<LibraryStore> ownLibrary;
    if (!m_cloudSyncService)
        ownSync = std::make_unique<CloudSyncService>();
    if (!m_libraryStore)
        ownLibrary = std::make_unique<LibraryStore>();
    CloudSyncService *sync = ownSync ? ownSync.get() : m_cloudSyncService.data();
    LibraryStore *library = ownLibrary ? ownLibrary.get() : m_libraryStore.data();

    QQuickWindow *window = CaptureQml::createWindow(
        qmlEngine(), "CaptureFlowWindow",
        {{QStringLiteral("captureManager"), QVariant::fromValue(this)},
         {QStringLiteral("flowView"), QVariant::fromValue(m_flowView.data())},
         {QStringLiteral("cloudSyncService"), QVariant::fromValue(sync)},
         {QStringLiteral("libraryStore"), QVariant::fromValue(library)},
         {QStringLiteral("maxHeight"), maxHeight}});
    if (!window)
        return;
    if (ownSync)
        ownSync.release()->setParent(window);
    if (ownLibrary)
        ownLibrary.release()->setParent(window);
    if (index >= 0) {
        window->setScreen(screen);
        window->setPosition(CaptureFlowPlacement::frame(screens[index], window->height()).topLeft());
    }
    window->show();
    window->raise();
    window->requestActivate();
    setFlowWindow(window);
}
