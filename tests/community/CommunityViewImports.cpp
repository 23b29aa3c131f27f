// The QML modules the community pages use, so that their view test builds without the whole
// application.
#include "QmlModuleImport.h"

VORLA_IMPORT_QML_MODULE(Vorla_Core)
VORLA_IMPORT_QML_MODULE(Vorla_UiKit)
VORLA_IMPORT_QML_MODULE(Vorla_Reference)
VORLA_IMPORT_QML_MODULE(Vorla_ReferenceUi)
VORLA_IMPORT_QML_MODULE(Vorla_Community)
