// The QML modules the reference page uses, stage and expanded view included, so that its view
// test builds without the whole application.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Vorla_CorePlugin)
Q_IMPORT_QML_PLUGIN(Vorla_UiKitPlugin)
Q_IMPORT_QML_PLUGIN(Vorla_ReferencePlugin)
Q_IMPORT_QML_PLUGIN(Vorla_ReferenceUiPlugin)
Q_IMPORT_QML_PLUGIN(Vorla_ReferenceMediaPlugin)
