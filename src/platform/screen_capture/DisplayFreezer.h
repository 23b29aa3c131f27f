#pragma once

#include "FrozenDisplay.h"

#include <QCoroTask>
#include <QList>

#include <expected>
#include <memory>

class CaptureAccess;
class X11ScreenGrabber;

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
//
// On X11 the server writes each screen into memory shared with this process, which the frozen
// image then is (no copy through the connection); elsewhere, or where the server shares no
// memory, Qt reads the screen.
class DisplayFreezer
{
public:
    DisplayFreezer();
    virtual ~DisplayFreezer();

    // The freezer of a session: the desktop portal's where the session captures through it,
    // else the display server's.
    static std::unique_ptr<DisplayFreezer> forSession(const CaptureAccess &access);

    // Readies what the screens' pictures are read into, so that the first freeze costs no
    // more than later ones. Reads no screen.
    virtual void prepare();
    // Freezes at once, from the display server.
    virtual std::expected<QList<FrozenDisplay>, DisplayFreezeError> freeze();
    // Freezes without blocking: here freeze(), at once; a source that has to ask first answers
    // once it has the pixels. The task keeps no reference to the freezer across its waits.
    virtual QCoro::Task<DisplayFreeze> freezeWhenReady();

protected:
    // The pixels of one screen; a null image when they could not be read.
    virtual QImage grab(QScreen *screen);

private:
    X11ScreenGrabber *sharedMemoryGrabber();

    std::unique_ptr<X11ScreenGrabber> m_sharedMemoryGrabber;
    bool m_checkedSharedMemory = false;
};
