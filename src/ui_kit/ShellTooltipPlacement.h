#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Where a ShellTooltip stands relative to its view.
namespace ShellTooltipPlacement {
Q_NAMESPACE
QML_ELEMENT

enum Placement {
    Below,         // centred under the view
    BelowTrailing, // under the view, trailing edges aligned
    Trailing,      // after the trailing edge, centred vertically
    Above,         // centred over the view
    Leading,       // before the leading edge, centred vertically
};
Q_ENUM_NS(Placement)

} // namespace ShellTooltipPlacement
