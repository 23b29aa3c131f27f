# One static library + QML module per subsystem folder.
#
#   vorla_add_module(<name> URI <Vorla.Name>
#                    [SOURCES ...] [QML_FILES ...] [RESOURCES ...] [LINK ...] [NO_QML])
#
# creates the static library vorla_<name>. Unless NO_QML is given it is also the backing
# target of the QML module <uri>; the module is remembered so that vorla_qml_imports can
# import every static QML plugin into the executable and the test programs.
function(vorla_add_module name)
  cmake_parse_arguments(ARG "NO_QML" "URI" "SOURCES;QML_FILES;RESOURCES;LINK" ${ARGN})
  set(target vorla_${name})
  qt_add_library(${target} STATIC)
  target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${ARG_LINK})
  vorla_unity_build(${target})
  vorla_register_library(${target})
  # The subsystem is the module's folder of src/ (src/platform/keychain: platform).
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REGEX REPLACE "/.*$" "" subsystem "${folder}")
  vorla_layers_add_module(${target} SUBSYSTEM ${subsystem} URI "${ARG_URI}" QML_FILES ${ARG_QML_FILES})
  if(ARG_NO_QML)
    target_sources(${target} PRIVATE ${ARG_SOURCES})
    return()
  endif()
  string(REPLACE "." "/" uri_path "${ARG_URI}")
  set(extra)
  if(ARG_QML_FILES)
    list(APPEND extra QML_FILES ${ARG_QML_FILES})
  endif()
  if(ARG_RESOURCES)
    list(APPEND extra RESOURCES ${ARG_RESOURCES})
  endif()
  qt_add_qml_module(${target}
    URI ${ARG_URI}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY "${QT_QML_OUTPUT_DIRECTORY}/${uri_path}"
    SOURCES ${ARG_SOURCES}
    ${extra})
  string(REPLACE "." "_" plugin_class "${ARG_URI}")
  set_property(GLOBAL APPEND PROPERTY VORLA_QML_PLUGIN_TARGETS ${target}plugin)
  set_property(GLOBAL APPEND PROPERTY VORLA_QML_PLUGIN_CLASSES ${plugin_class}Plugin)
endfunction()

# Creates the object library vorla_qml_imports, which imports every QML module declared so
# far. Linking it makes all Vorla.* modules available to a QQmlEngine.
function(vorla_define_qml_imports)
  get_property(targets GLOBAL PROPERTY VORLA_QML_PLUGIN_TARGETS)
  get_property(classes GLOBAL PROPERTY VORLA_QML_PLUGIN_CLASSES)
  set(content "// Generated: imports the static QML plugins of every Vorla module.\n#include <QtQml/qqmlextensionplugin.h>\n")
  foreach(cls IN LISTS classes)
    string(APPEND content "Q_IMPORT_QML_PLUGIN(${cls})\n")
  endforeach()
  set(file "${CMAKE_BINARY_DIR}/generated/VorlaQmlImports.cpp")
  file(CONFIGURE OUTPUT "${file}" CONTENT "${content}")
  add_library(vorla_qml_imports OBJECT "${file}")
  target_link_libraries(vorla_qml_imports PUBLIC Qt6::Qml ${targets})
endfunction()
