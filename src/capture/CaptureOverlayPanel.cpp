#include "CaptureOverlayPanel.h"

#include "CaptureLog.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

CaptureOverlayPanel::CaptureOverlayPanel(const FrozenDisplay &display)
{
    setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint
             | Qt::NoDropShadowWindowHint);
    setColor(Qt::black);
    setDisplay(display);
}

void CaptureOverlayPanel::setDisplay(const FrozenDisplay &display)
{
    m_frozenImage = display.image;
    if (display.screen) {
        setScreen(display.screen);
        setGeometry(display.screen->geometry());
    }
}

void CaptureOverlayPanel::retire()
{
    hide();
    if (m_view) {
        m_view->setVisible(false);
        std::exchange(m_view, nullptr)->deleteLater();
    }
    m_frozenImage = QImage();
}

CaptureOverlayPanel::~CaptureOverlayPanel()
{
    // The view goes before the window it draws in.
    delete m_view;
}

bool CaptureOverlayPanel::setView(QQmlComponent &component, const QVariantMap &properties)
{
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
    setKeyboardGrabEnabled(false);
    m_wantsKeyboard = false;
    QQuickWindow::hideEvent(event);
}
