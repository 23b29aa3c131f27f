// The QML modules the reference side panel uses, so that its view test builds without the
// whole application.
#include "QmlModuleImport.h"

VORLA_IMPORT_QML_MODULE(Vorla_Core)
VORLA_IMPORT_QML_MODULE(Vorla_UiKit)
VORLA_IMPORT_QML_MODULE(Vorla_Reference)
VORLA_IMPORT_QML_MODULE(Vorla_ReferenceUi)
