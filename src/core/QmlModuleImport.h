#pragma once

// A program that links a static QML module without vorla_qml_imports names the module here:
//
//   VORLA_IMPORT_QML_MODULE(Vorla_Core)   // the URI with '_' for '.'
//
// The modules are built without a plugin: each registers its types when the program starts,
// from its type registrations' object, which the linker takes from the library only when
// something refers to it. This reference is that something.
#define VORLA_IMPORT_QML_MODULE(uri)                                                             \
    extern void qml_register_types_##uri();                                                      \
    [[gnu::used]] static void (*const vorlaQmlModuleImport_##uri)() = &qml_register_types_##uri;
