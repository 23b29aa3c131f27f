// The QML modules the recorder's views import, for a test that links no others.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Vorla_CorePlugin)
Q_IMPORT_QML_PLUGIN(Vorla_UiKitPlugin)
Q_IMPORT_QML_PLUGIN(Vorla_LibraryPlugin)
Q_IMPORT_QML_PLUGIN(Vorla_CapturePlugin)
Q_IMPORT_QML_PLUGIN(Vorla_CaptureFlowPlugin)
Q_IMPORT_QML_PLUGIN(Vorla_RecordingPlugin)
