#pragma once

#include "FrozenDisplay.h"

#include <QQuickWindow>
#include <qqmlintegration.h>

class CapturePanelPicture;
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
// and its scene graph are made once. The panel draws the picture itself, under the view, into
// a texture it keeps (CapturePanelPicture). Before its first capture it draws one frame out of sight
// (prepareFirstFrame()), so that making the scene graph and its first frame (seconds at
// 3840 × 2160 with software OpenGL) is not left to the shortcut.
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
    // What draws the picture under the view; kept with its texture for the next capture.
    CapturePanelPicture *picture() const { return m_picture; }
    // Hides the panel and lets go of its view and picture (the view goes once control returns
    // to the event loop, as this may run inside one of its events).
    void retire();

    // Shows the panel over its whole screen; the key panel also takes the keyboard.
    void present(bool key);

    // Draws the panel once with `component` as its view over no picture, out of sight, taking
    // neither the keyboard nor the pointer, and hides it again once that frame is drawn: its
    // scene graph, render target and the view's shaders and glyphs are then made. False when
    // the platform cannot draw a window where no one sees it (a Wayland compositor places
    // windows itself), when the panel has drawn a frame already or is shown.
    bool prepareFirstFrame(QQmlComponent &component);
    // Stops a preparation that has not drawn its frame yet: the panel is hidden and as before.
    void stopPreparing();
    bool isPreparing() const { return m_preparing; }
    // Whether the panel has drawn a frame, prepared or shown.
    bool hasDrawnFrame() const { return m_hasDrawnFrame; }
    // Whether a window on `platformName` can be drawn where no one sees it: off the screens
    // where a window places itself, and anywhere where nothing is shown at all.
    static bool drawsOutOfSight(const QString &platformName);
    // Whether a window on `platformName` ("xcb", "wayland", …) covers its screen by its own
    // geometry; elsewhere the panel is shown full screen.
    static bool placesItselfOverItsScreen(const QString &platformName);
    // Takes the keyboard focus (and the keyboard), e.g. when the pointer moves onto this panel.
    Q_INVOKABLE void takeKeyboard();

Q_SIGNALS:
    // The out-of-sight frame was drawn and the panel is hidden again.
    void prepared();

protected:
    void exposeEvent(QExposeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void finishPreparing();
    void dropView();

    QImage m_frozenImage;
    CapturePanelPicture *m_picture = nullptr;
    QQuickItem *m_view = nullptr;
    bool m_wantsKeyboard = false;
    bool m_hasDrawnFrame = false;
    bool m_preparing = false;
    // What a preparation changes for its frame and puts back.
    Qt::WindowFlags m_flagsBeforePreparing;
    QRect m_geometryBeforePreparing;
    QMetaObject::Connection m_preparedFrame;
};
