#pragma once

#include <QObject>
#include <qqmlintegration.h>

// What the tray popover asks of the application: the main window (as it was, or on one of its
// pages), the sign-in window, or the end of the application. The tray icon makes one, hands it
// to its popover and answers its signals; the popover emits them.
class MenuBarRequests : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The tray icon hands its popover the requests it answers")

public:
    using QObject::QObject;

Q_SIGNALS:
    // The main window, opened and brought up.
    void mainWindowRequested();
    // The main window on its Discover, AI tools or Settings page.
    void discoverRequested();
    void aiToolsRequested();
    void settingsRequested();
    // The sign-in window, with the application brought up.
    void signInRequested();
    void quitRequested();
};
