#pragma once

#include "TextMetrics.h"

#include <QString>

// A text the service or the account wrote, as a step shows it: cut to a few hundred characters
// so that a runaway answer cannot flood the window.
inline QString shownServiceText(const QString &text)
{
    constexpr int limit = 300;
    return TextMetrics::leftGraphemes(text, limit);
}
