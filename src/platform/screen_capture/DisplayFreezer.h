#pragma once

#include "FrozenDisplay.h"

#include <QList>

#include <expected>

enum class DisplayFreezeError {
    Unavailable, // this session gives no application the screen's pixels (Wayland)
    GrabFailed,  // a screen's pixels could not be read
};

// Freezes every screen for a region capture: one image per screen, in the order of the
// application's screen list, read from the display server. GUI thread only. A failure of any
// one screen fails the whole freeze; no partial list is returned.
class DisplayFreezer
{
public:
    virtual ~DisplayFreezer();

    virtual std::expected<QList<FrozenDisplay>, DisplayFreezeError> freeze();

protected:
    // The pixels of one screen; a null image when they could not be read.
    virtual QImage grab(QScreen *screen);
};
