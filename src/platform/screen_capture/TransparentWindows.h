#pragma once

// Whether this desktop shows see-through windows: on X11 only while a compositing manager
// runs (without one a transparent window is drawn black); a Wayland compositor always does.
namespace TransparentWindows {

bool available();

} // namespace TransparentWindows
