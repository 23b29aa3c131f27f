#include "MenuBarExtra.h"

#include "AppCommands.h"
#include "LibraryNotifications.h"
#include "MenuBarRequests.h"
#include "VorlaApp.h"

#include <QCursor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QLoggingCategory>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSystemTrayIcon>

Q_LOGGING_CATEGORY(lcMenuBarExtra, "vorla.app.tray")

MenuBarExtra::MenuBarExtra(VorlaApp *app, QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_app(app)
    , m_engine(engine)
    , m_menu(std::make_unique<QMenu>())
    , m_requests(new MenuBarRequests(this))
{
    QAction *quitAction = m_menu->addAction(QStringLiteral("Quit"));
    quitAction->setObjectName(QStringLiteral("trayQuit"));
    quitAction->setShortcut(QKeySequence(AppCommands::quitShortcut()));
    connect(quitAction, &QAction::triggered, this, &MenuBarExtra::quit);
    connect(app, &VorlaApp::showMenuBarIconChanged, this, &MenuBarExtra::update);
    answerRequests();
    update();
}

void MenuBarExtra::answerRequests()
{
    connect(m_requests, &MenuBarRequests::mainWindowRequested, this, [this] { openLibrary({}); });
    connect(m_requests, &MenuBarRequests::discoverRequested, this,
            [this] { openLibrary(LibraryNotifications::openDiscover); });
    connect(m_requests, &MenuBarRequests::aiToolsRequested, this,
            [this] { openLibrary(LibraryNotifications::openAITools); });
    connect(m_requests, &MenuBarRequests::settingsRequested, this,
            [this] { openLibrary(LibraryNotifications::openSettings); });
    connect(m_requests, &MenuBarRequests::signInRequested, this, &MenuBarExtra::openSignIn);
    connect(m_requests, &MenuBarRequests::quitRequested, this, &MenuBarExtra::quit);
}

MenuBarExtra::~MenuBarExtra()
{
    delete m_popover.data();
    delete m_tray; // before its menu
}

QQuickWindow *MenuBarExtra::popover() const
{
    return m_popover;
}

QIcon MenuBarExtra::labelIcon()
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QFont font(QStringLiteral("Noto Color Emoji"));
        font.setPixelSize(qRound(size * 0.8));
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, QString::fromUtf8(label));
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

void MenuBarExtra::update()
{
    if (m_app && m_app->showMenuBarIcon())
        insert();
    else
        remove();
}

void MenuBarExtra::insert()
{
    if (m_tray)
        return;
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        if (!m_reportedNoTray)
            qCInfo(lcMenuBarExtra, "No system tray is available; the tray icon is not shown.");
        m_reportedNoTray = true;
        return;
    }
    m_tray = new QSystemTrayIcon(labelIcon(), this);
    m_tray->setToolTip(QStringLiteral("Vorla"));
    m_tray->setContextMenu(m_menu.get()); // the right click
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            togglePopover();
    });
    m_tray->show();
}

void MenuBarExtra::remove()
{
    if (m_popover)
        m_popover->hide();
    delete m_tray;
    m_tray = nullptr;
}

void MenuBarExtra::togglePopover()
{
    if (m_popover && m_popover->isVisible()) {
        m_popover->hide();
        return;
    }
    QQuickWindow *popover = m_popover ? m_popover.data() : createPopover();
    if (!popover)
        return;
    placePopover(popover);
    popover->show();
    popover->raise();
    popover->requestActivate();
    if (m_app)
        m_app->menuBarPopoverShown();
}

QQuickWindow *MenuBarExtra::createPopover()
{
    if (!m_app)
        return nullptr;
    QQmlComponent component(m_engine);
    component.setData(QByteArrayLiteral("import Vorla.App\nMenuBarPopoverWindow {}\n"),
                      QUrl(QStringLiteral("qrc:/vorla/windows/menubar.qml")));
    QVariantMap properties = m_app->menuBarPopoverProperties();
    properties.insert(QStringLiteral("requests"), QVariant::fromValue(m_requests));
    QObject *object = component.isReady() ? component.createWithInitialProperties(properties) : nullptr;
    m_popover = qobject_cast<QQuickWindow *>(object);
    if (!m_popover) {
        qCWarning(lcMenuBarExtra, "The tray popover could not be built: %s", qUtf8Printable(component.errorString()));
        delete object;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(m_popover, QQmlEngine::CppOwnership);
    return m_popover;
}

void MenuBarExtra::openLibrary(const QString &notification)
{
    if (m_app)
        m_app->openLibraryFromPopover(notification);
}

void MenuBarExtra::openSignIn()
{
    if (m_app)
        m_app->openSignInFromPopover();
}

void MenuBarExtra::quit()
{
    if (m_app)
        m_app->quit();
}

// Next to the tray icon: below it when the icon sits in the upper half of its screen.
void MenuBarExtra::placePopover(QQuickWindow *popover) const
{
    const QRect icon = m_tray && m_tray->geometry().isValid() ? m_tray->geometry()
                                                              : QRect(QCursor::pos(), QSize(1, 1));
    QScreen *screen = QGuiApplication::screenAt(icon.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const QSize size = popover->size();
    int x = icon.center().x() - size.width() / 2;
    int y = icon.center().y() < area.center().y() ? icon.bottom() + 4 : icon.top() - size.height() - 4;
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() - size.width()));
    y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() - size.height()));
    popover->setPosition(x, y);
}
