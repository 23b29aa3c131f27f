#pragma once

#include "CaptureWindow.h"

#include <QList>

// The top-level windows the window manager lists (EWMH _NET_CLIENT_LIST), in its order,
// without this application's own windows. Empty when the application does not run on X11 or
// the window manager keeps no such list.
namespace X11WindowList {

QList<CaptureWindow> clientWindows();

} // namespace X11WindowList
