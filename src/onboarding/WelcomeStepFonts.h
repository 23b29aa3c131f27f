#pragma once

#include <QFont>
#include <QList>

// The faces, sizes and weights of the text on the first onboarding step and the window around
// it (ShellFont sizes as the QML files ask for them). The launch prepares them while the
// window's QML compiles, so that making the window finds them ready.
namespace WelcomeStepFonts {

QList<QFont> all();

} // namespace WelcomeStepFonts
