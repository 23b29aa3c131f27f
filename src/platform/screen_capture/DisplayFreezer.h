#pragma once

#include "FrozenDisplay.h"

#include <QCoroTask>
#include <QList>

#include <expected>
#include <memory>

class CaptureAccess;

enum class DisplayFreezeError {
    Unavailable, // this session gives no application the screen's pixels (Wayland)
    GrabFailed,  // a screen's pixels could not be read
    Refused,     // the user or the desktop refused the desktop portal's screenshot
};

// The frozen screens, or why there are none (a struct, as a task's result).
struct DisplayFreeze
{
    std::expected<QList<FrozenDisplay>, DisplayFreezeError> displays;
};

// Freezes every screen for a region capture: one image per screen, in the order of the
// application's screen list, read from the display server. GUI thread only. A failure of any
// one screen fails the whole freeze; no partial list is returned.
class DisplayFreezer
{
public:
    virtual ~DisplayFreezer();

    // The freezer of a session: the desktop portal's where the session captures through it,
    // else the display server's.
    static std::unique_ptr<DisplayFreezer> forSession(const CaptureAccess &access);

    // Freezes at once, from the display server.
    virtual std::expected<QList<FrozenDisplay>, DisplayFreezeError> freeze();
    // Freezes without blocking: here freeze(), at once; a source that has to ask first answers
    // once it has the pixels. The task keeps no reference to the freezer across its waits.
    virtual QCoro::Task<DisplayFreeze> freezeWhenReady();

protected:
    // The pixels of one screen; a null image when they could not be read.
    virtual QImage grab(QScreen *screen);
};
