#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Kinds of the standard text button (ShellButton.kind).
namespace ShellButtonStyle {
Q_NAMESPACE
QML_ELEMENT

enum Kind {
    Primary,
    Secondary,
    Destructive,
};
Q_ENUM_NS(Kind)

// Control sizes a page may ask a button for (ShellButton.controlSize); the kit's buttons keep
// their metrics at every size.
enum ControlSize {
    Small,
    Regular,
    Large,
};
Q_ENUM_NS(ControlSize)

} // namespace ShellButtonStyle
