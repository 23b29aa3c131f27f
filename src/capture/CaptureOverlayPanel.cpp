#include "CaptureOverlayPanel.h"

#include <utility>

#include "CaptureLog.h"
#include "CapturePanelPicture.h"

#include <QGuiApplication>
#include <QQuickGraphicsConfiguration>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

CaptureOverlayPanel::CaptureOverlayPanel(const FrozenDisplay &display)
{
    setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint
             | Qt::NoDropShadowWindowHint);
    setColor(Qt::black);
    // A panel draws one picture and a few items over it, in order: a depth buffer saves
    // nothing there, and testing every pixel of a 4K screen against it costs a software
    // renderer a good part of a frame.
    QQuickGraphicsConfiguration graphics = graphicsConfiguration();
    graphics.setDepthBufferFor2D(false);
    setGraphicsConfiguration(graphics);
    // The picture lies under every view, and is kept with its texture.
    m_picture = new CapturePanelPicture(contentItem());
    m_picture->setZ(-1);
    m_picture->setSize(contentItem()->size());
    connect(contentItem(), &QQuickItem::widthChanged, m_picture, [this] { m_picture->setWidth(contentItem()->width()); });
    connect(contentItem(), &QQuickItem::heightChanged, m_picture,
            [this] { m_picture->setHeight(contentItem()->height()); });
    setDisplay(display);
    connect(this, &QQuickWindow::frameSwapped, this, [this] { m_hasDrawnFrame = true; }, Qt::QueuedConnection);
}

void CaptureOverlayPanel::setDisplay(const FrozenDisplay &display)
{
    stopPreparing();
    m_frozenImage = display.image;
    m_picture->setImage(display.image);
    if (display.screen) {
        setScreen(display.screen);
        setGeometry(display.screen->geometry());
    }
}

void CaptureOverlayPanel::retire()
{
    stopPreparing();
    hide();
    dropView();
    m_frozenImage = QImage();
    m_picture->setImage(QImage());
}

void CaptureOverlayPanel::dropView()
{
    if (m_view) {
        m_view->setVisible(false);
        std::exchange(m_view, nullptr)->deleteLater();
    }
}

// MARK: Preparation

bool CaptureOverlayPanel::drawsOutOfSight(const QString &platformName)
{
    return placesItselfOverItsScreen(platformName) || platformName == QLatin1String("offscreen");
}

bool CaptureOverlayPanel::prepareFirstFrame(QQmlComponent &component)
{
    if (m_hasDrawnFrame || m_preparing || isVisible() || !drawsOutOfSight(QGuiApplication::platformName()))
        return false;
    if (!setView(component, {}))
        return false;
    m_preparing = true;
    m_flagsBeforePreparing = flags();
    m_geometryBeforePreparing = geometry();
    // Right of every screen: a window that bypasses the window manager stays where it is put.
    const QRect desktop = screen() ? screen()->virtualGeometry() : QRect();
    setGeometry(QRect(QPoint(desktop.right() + 1, desktop.top()), m_geometryBeforePreparing.size()));
    // Like a tooltip, it is shown without being made the active window.
    setFlags((m_flagsBeforePreparing & ~Qt::WindowType_Mask) | Qt::ToolTip | Qt::WindowDoesNotAcceptFocus
             | Qt::WindowTransparentForInput);
    // The frame may be swapped on the render thread; the panel hides on its own.
    m_preparedFrame = connect(this, &QQuickWindow::frameSwapped, this, &CaptureOverlayPanel::finishPreparing,
                              Qt::QueuedConnection);
    show();
    return true;
}

void CaptureOverlayPanel::finishPreparing()
{
    if (!m_preparing)
        return;
    stopPreparing();
    m_hasDrawnFrame = true;
    Q_EMIT prepared();
}

void CaptureOverlayPanel::stopPreparing()
{
    if (!m_preparing)
        return;
    m_preparing = false;
    disconnect(m_preparedFrame);
    hide();
    dropView();
    setFlags(m_flagsBeforePreparing);
    setGeometry(m_geometryBeforePreparing);
}

CaptureOverlayPanel::~CaptureOverlayPanel()
{
    // The view goes before the window it draws in.
    delete m_view;
}

bool CaptureOverlayPanel::setView(QQmlComponent &component, const QVariantMap &properties)
{
    stopPreparing();
    QVariantMap initial = properties;
    initial.insert(QStringLiteral("panel"), QVariant::fromValue(this));
    initial.insert(QStringLiteral("frozenImage"), m_frozenImage);
    QObject *object = component.beginCreate(component.creationContext() ? component.creationContext()
                                                                        : component.engine()->rootContext());
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        qCWarning(lcCapture, "The overlay view could not be created: %s", qUtf8Printable(component.errorString()));
        delete object;
        return false;
    }
    component.setInitialProperties(item, initial);
    item->setParentItem(contentItem());
    component.completeCreate();
    delete m_view;
    m_view = item;
    item->setSize(contentItem()->size());
    connect(contentItem(), &QQuickItem::widthChanged, item, [this, item] { item->setWidth(contentItem()->width()); });
    connect(contentItem(), &QQuickItem::heightChanged, item, [this, item] { item->setHeight(contentItem()->height()); });
    item->forceActiveFocus();
    return true;
}

bool CaptureOverlayPanel::placesItselfOverItsScreen(const QString &platformName)
{
    return platformName == QLatin1String("xcb");
}

void CaptureOverlayPanel::present(bool key)
{
    m_wantsKeyboard = key;
    if (placesItselfOverItsScreen(QGuiApplication::platformName()))
        show();
    else
        showFullScreen();
    raise();
    if (key)
        requestActivate();
}

void CaptureOverlayPanel::takeKeyboard()
{
    m_wantsKeyboard = true;
    requestActivate();
    if (isExposed())
        setKeyboardGrabEnabled(true);
}

void CaptureOverlayPanel::exposeEvent(QExposeEvent *event)
{
    QQuickWindow::exposeEvent(event);
    // A keyboard grab needs the window on screen.
    if (m_wantsKeyboard && isExposed())
        setKeyboardGrabEnabled(true);
}

void CaptureOverlayPanel::hideEvent(QHideEvent *event)
{
    // Only a panel that asked for the keyboard has a grab to end (a panel hiding after its
    // prepared frame never had one, and some platforms warn at any grab call).
    if (std::exchange(m_wantsKeyboard, false))
        setKeyboardGrabEnabled(false);
    QQuickWindow::hideEvent(event);
}
