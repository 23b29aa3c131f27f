#pragma once

class QQmlEngine;

namespace QmlEngineSetup {

// Makes the app's QML modules (compiled into the program) importable by `engine`.
void configure(QQmlEngine &engine);

} // namespace QmlEngineSetup
