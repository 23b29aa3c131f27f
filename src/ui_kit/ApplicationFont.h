#pragma once

// The application's default font is the kit's (Inter, 13 px), so text that sets no font of its
// own (controls, dialogs, plain Text items) never falls back to another face.
namespace ApplicationFont {

void apply();

// Reads the desktop's fonts and the kit's family on a worker thread, so that the first window's
// text, made meanwhile on the GUI thread, finds them read instead of reading them itself.
void preload();

} // namespace ApplicationFont
