#pragma once

#include "CaptureAccess.h"
#include "CaptureWindow.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

class CaptureDeviceSource;
class Clock;
class DisplayFreezer;
class PortalScreenCast;
class QQmlEngine;
class ScreenCaptureBackend;

// What the recorder works with. The application's recorder uses the real ones; tests hand in
// doubles and a manual clock, and may leave the panels out.
struct RecorderServices
{
    Clock *clock = nullptr;
    // A new screen capture for each recording.
    std::function<std::unique_ptr<ScreenCaptureBackend>()> makeCapture;
    std::shared_ptr<CaptureDeviceSource> devices;
    // Makes `devices` when the recorder first needs them (opening the multimedia devices is
    // left until someone records).
    std::function<std::shared_ptr<CaptureDeviceSource>()> makeDevices;
    // The windows the Window choice offers.
    std::function<QList<CaptureWindow>()> windows;
    // This session's when absent.
    std::optional<CaptureAccess> access;
    // Freezes the screens under the area overlay.
    std::function<std::unique_ptr<DisplayFreezer>()> makeFreezer;
    // A desktop portal's screen cast, for each recording of a session that records through the
    // portal (Wayland); the session bus's portal when absent.
    std::function<std::unique_ptr<PortalScreenCast>()> makeScreenCast;
    // The engine the panels are built in; one of the recorder's own when absent.
    QQmlEngine *engine = nullptr;
    // False: no panel or alert window is shown (the recorder's logic alone).
    bool showsPanels = true;

    // The real ones, on the system clock.
    static RecorderServices system();
};
