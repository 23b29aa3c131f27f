#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>

#include <memory>

class MenuBarRequests;
class QMenu;
class QQmlEngine;
class QQuickWindow;
class QSystemTrayIcon;
class VorlaApp;

// The application's entry in the system tray: the "👅" icon, present while the user default
// showMenuBarIcon is true (changes apply at once), which toggles the popover window; its menu
// (the tray's right click) holds Quit (Ctrl+Q). It hands the popover a MenuBarRequests and
// answers what the popover asks for there (the main window or one of its pages, sign-in, Quit).
// Without a system tray (a bare X server, some Wayland desktops) it logs once and stays out of
// the way.
class MenuBarExtra : public QObject
{
    Q_OBJECT

public:
    static constexpr auto label = "👅";

    MenuBarExtra(VorlaApp *app, QQmlEngine *engine, QObject *parent = nullptr);
    ~MenuBarExtra() override;

    bool isInserted() const { return m_tray != nullptr; }
    QQuickWindow *popover() const;
    void togglePopover();

    // The label drawn with the colour emoji font, for the tray.
    static QIcon labelIcon();
    // The tray icon's menu.
    QMenu *menu() const { return m_menu.get(); }

private:
    void answerRequests();
    void openLibrary(const QString &notification);
    void openSignIn();
    void quit();
    void update();
    void insert();
    void remove();
    QQuickWindow *createPopover();
    void placePopover(QQuickWindow *popover) const;

    QPointer<VorlaApp> m_app;
    QQmlEngine *m_engine;
    QSystemTrayIcon *m_tray = nullptr;
    std::unique_ptr<QMenu> m_menu;
    MenuBarRequests *m_requests; // a child
    QPointer<QQuickWindow> m_popover;
    bool m_reportedNoTray = false;
};
