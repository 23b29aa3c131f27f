// The QML modules the community pages use, so that their view test builds without the whole
// application.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Vorla_CorePlugin)
Q_IMPORT_QML_PLUGIN(Vorla_UiKitPlugin)
Q_IMPORT_QML_PLUGIN(Vorla_ReferencePlugin)
Q_IMPORT_QML_PLUGIN(Vorla_ReferenceUiPlugin)
Q_IMPORT_QML_PLUGIN(Vorla_CommunityPlugin)
