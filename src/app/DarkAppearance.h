#pragma once

// The app is dark throughout: a dark palette for Qt Quick Controls and any widget dialogs.
namespace DarkAppearance {

void apply();

} // namespace DarkAppearance
