#pragma once

#include <QVariantMap>

class QQmlComponent;
class QQmlEngine;
class QQuickWindow;

// Builds the capture subsystem's own QML windows and views (types of Vorla.Capture).
namespace CaptureQml {

// A component of the type `typeName`, owned by `parent`; nullptr (and a warning) when it has
// errors. `module` is a later subsystem's module when one of its views is wanted.
QQmlComponent *component(QQmlEngine *engine, const char *typeName, QObject *parent,
                         const char *module = "Vorla.Capture");

// A window of the type `typeName` with these initial properties, owned by the caller (C++);
// nullptr (and a warning) when it cannot be built.
QQuickWindow *createWindow(QQmlEngine *engine, const char *typeName, const QVariantMap &properties,
                           const char *module = "Vorla.Capture");

} // namespace CaptureQml
