#pragma once

// The application's default font is the kit's (Inter, 13 px), so text that sets no font of its
// own (controls, dialogs, plain Text items) never falls back to another face.
namespace ApplicationFont {

void apply();

} // namespace ApplicationFont
