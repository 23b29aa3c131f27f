#pragma once

// The app is dark throughout: a dark palette for Qt Quick Controls and any widget dialogs.
namespace DarkAppearance {

// Applies once per process; later calls do nothing.
void apply();

} // namespace DarkAppearance
