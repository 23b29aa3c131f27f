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

// Control sizes a button may be drawn at (ShellButton.controlSize).
enum ControlSize {
    Small,
    Regular,
    Large,
};
Q_ENUM_NS(ControlSize)

} // namespace ShellButtonStyle
