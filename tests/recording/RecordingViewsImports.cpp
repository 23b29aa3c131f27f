// The QML modules the recorder's views import, for a test that links no others.
#include "QmlModuleImport.h"

VORLA_IMPORT_QML_MODULE(Vorla_Core)
VORLA_IMPORT_QML_MODULE(Vorla_UiKit)
VORLA_IMPORT_QML_MODULE(Vorla_Library)
VORLA_IMPORT_QML_MODULE(Vorla_Capture)
VORLA_IMPORT_QML_MODULE(Vorla_CaptureFlow)
VORLA_IMPORT_QML_MODULE(Vorla_Recording)
