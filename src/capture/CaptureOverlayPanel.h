#pragma once

#include "FrozenDisplay.h"

#include <QQuickWindow>
#include <qqmlintegration.h>

class QQmlComponent;
class QQuickItem;

// The window that covers one screen during a region capture: frameless, above every other
// window, showing the view that draws the screen's frozen image and tracks the selection. On
// X11 it bypasses the window manager and lies over its screen's geometry, so docks and panels
// are covered too; a Wayland compositor places every window itself, so there the panel asks to
// be shown full screen (else it would be tiled or placed below the desktop's bars). The panel
// under the pointer takes the keyboard, so that Esc reaches its view whichever application was
// active.
//
// A panel outlives its capture: the capture manager hides it, lets its view go and shows it
// again, with a new view, over the next capture's picture of its screen, so that the window
// and its scene graph are made once.
class CaptureOverlayPanel : public QQuickWindow
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The capture manager puts up one panel per screen")
    Q_PROPERTY(QImage frozenImage READ frozenImage CONSTANT)

public:
    explicit CaptureOverlayPanel(const FrozenDisplay &display);
    ~CaptureOverlayPanel() override;

    // Moves the panel to `display`'s screen, over its whole geometry, with its picture. The
    // view made next shows that picture.
    void setDisplay(const FrozenDisplay &display);

    const QImage &frozenImage() const { return m_frozenImage; }

    // Makes `component` the panel's view, filling it, with these initial properties besides
    // `panel` and `frozenImage`. False (and a warning) when the view cannot be created.
    bool setView(QQmlComponent &component, const QVariantMap &properties);
    QQuickItem *view() const { return m_view; }
    // Hides the panel and lets go of its view and picture (the view goes once control returns
    // to the event loop, as this may run inside one of its events).
    void retire();

    // Shows the panel over its whole screen; the key panel also takes the keyboard.
    void present(bool key);
    // Whether a window on `platformName` ("xcb", "wayland", …) covers its screen by its own
    // geometry; elsewhere the panel is shown full screen.
    static bool placesItselfOverItsScreen(const QString &platformName);
    // Takes the keyboard focus (and the keyboard), e.g. when the pointer moves onto this panel.
    Q_INVOKABLE void takeKeyboard();

protected:
    void exposeEvent(QExposeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QImage m_frozenImage;
    QQuickItem *m_view = nullptr;
    bool m_wantsKeyboard = false;
};
