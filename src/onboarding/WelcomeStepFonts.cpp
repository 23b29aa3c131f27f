#include "WelcomeStepFonts.h"

#include "ShellFont.h"

namespace WelcomeStepFonts {

QList<QFont> all()
{
    return {
        ShellFont::font(34, QFont::DemiBold), // the headline
        ShellFont::font(15),                  // the line under it
        ShellFont::font(14, QFont::Medium),   // the sign-in buttons
        ShellFont::font(13),                  // "Already have an account?"
        ShellFont::font(13, QFont::Medium),   // "Log in"
        ShellFont::font(12.5),                // messages
        ShellFont::font(12.5, QFont::Medium), // "Cancel"
        ShellFont::font(11.5),                // the terms
    };
}

} // namespace WelcomeStepFonts
