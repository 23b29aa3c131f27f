# One static library + QML module per subsystem folder.
#
#   vorla_add_module(<name> URI <Vorla.Name>
#                    [SOURCES ...] [QML_FILES ...] [RESOURCES ...] [LINK ...] [NO_QML])
#
# creates the static library vorla_<name>. Unless NO_QML is given it is also the backing
# target of the QML module <uri>; the module is remembered so that vorla_qml_imports can
# import every module into the executable and the test programs.
#
# The modules have no plugin: a static plugin per module (its class, its moc step and an
# initializer object) only made the engine call the module's type registration, which Qt's
# generated registration object already does when the program starts, as long as the program
# refers to it (QmlModuleImport.h). That was 50 build steps and about four step-minutes of a
# two-core build.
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
    NO_PLUGIN
    SOURCES ${ARG_SOURCES}
    ${extra})
  string(REPLACE "." "_" module_id "${ARG_URI}")
  set_property(GLOBAL APPEND PROPERTY VORLA_QML_MODULE_TARGETS ${target})
  set_property(GLOBAL APPEND PROPERTY VORLA_QML_MODULE_IDS ${module_id})
endfunction()

# Creates the object library vorla_qml_imports, which imports every QML module declared so
# far. Linking it makes all Vorla.* modules available to a QQmlEngine.
function(vorla_define_qml_imports)
  get_property(targets GLOBAL PROPERTY VORLA_QML_MODULE_TARGETS)
  get_property(ids GLOBAL PROPERTY VORLA_QML_MODULE_IDS)
  set(content "// Generated: imports every Vorla QML module.\n#include \"QmlModuleImport.h\"\n")
  foreach(id IN LISTS ids)
    string(APPEND content "VORLA_IMPORT_QML_MODULE(${id})\n")
  endforeach()
  set(file "${CMAKE_BINARY_DIR}/generated/VorlaQmlImports.cpp")
  file(CONFIGURE OUTPUT "${file}" CONTENT "${content}")
  add_library(vorla_qml_imports OBJECT "${file}")
  target_link_libraries(vorla_qml_imports PUBLIC Qt6::Qml vorla_core ${targets})
endfunction()
