#pragma once

#include "CaptureOverlayPanel.h"
#include "FrozenDisplay.h"

#include <QList>
#include <QQuickWindow>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class AlertPresenter;
class QQmlComponent;
class QQmlEngine;
class QScreen;
class ScreenRecorder;

// The recorder's floating windows: the recording bar, one area overlay per screen, the
// outline around a recorded area, the device preview, the display or window picker and the
// alert window. None of them takes the focus from the application the user works in, except
// the overlays, which grab the keyboard for Esc.
class RecorderPanels
{
public:
    RecorderPanels(ScreenRecorder *recorder, QQmlEngine *engine, AlertPresenter *alerts);
    ~RecorderPanels();

    // The bar, centred 28 above the bottom of the usable area of the screen under the pointer.
    void showBar();
    void hideBar();
    void raiseBar();
    // Moves the bar out of `area` (global) when it covers part of it.
    void moveBarClearOf(const QRect &area);
    QQuickWindow *bar() const { return m_bar; }

    // Covers every screen with a frozen, dimmed picture of itself (`displays`) to drag an area
    // on; with no pictures, every screen with a dimmed overlay of its own.
    void showAreaOverlays(const QList<FrozenDisplay> &displays);
    void closeAreaOverlays();
    QList<CaptureOverlayPanel *> areaOverlays() const;

    // A dashed frame 4 outside `area` (global); only its frame is part of the window, so the
    // area itself stays as it is on screen.
    void showOutline(const QRect &area);
    QQuickWindow *outline() const { return m_outline; }

    // The live picture of a device, `size` large, at the right edge of the primary screen;
    // returns its video output for the device source.
    QObject *showDevicePreview(const QString &title, const QSize &size);
    QQuickWindow *devicePreview() const { return m_preview; }

    // The display or window picker, above the bar.
    void showPicker(const QString &title);
    void closePicker();
    QQuickWindow *picker() const { return m_picker; }

    void showAlertWindow();

    // Everything but the alert window goes.
    void closeAll();

private:
    QQmlEngine *engine();
    QQuickWindow *window(const char *typeName, const QVariantMap &properties);
    static void close(QPointer<QQuickWindow> &window);

    ScreenRecorder *m_recorder;
    QQmlEngine *m_engine;
    std::unique_ptr<QQmlEngine> m_ownEngine;
    AlertPresenter *m_alerts;
    QPointer<QQuickWindow> m_bar;
    QPointer<QQuickWindow> m_outline;
    QPointer<QQuickWindow> m_preview;
    QPointer<QQuickWindow> m_picker;
    QPointer<QQuickWindow> m_alertWindow;
    QList<QPointer<CaptureOverlayPanel>> m_overlays;
    QQmlComponent *m_overlayView = nullptr;
};
