#include "QmlEngineSetup.h"

#include <QQmlEngine>

namespace QmlEngineSetup {

void configure(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

} // namespace QmlEngineSetup
