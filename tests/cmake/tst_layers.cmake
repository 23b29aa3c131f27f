# The layer check of cmake/VorlaLayers.cmake.
#
#   cmake -DWORK_DIR=<folder> -P tst_layers.cmake    the cases below, on made-up modules
#   cmake -DDATA_FILE=<file> -P tst_layers.cmake     this tree, as its configure recorded it
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/VorlaLayers.cmake")

# Four subsystems in this order: core, kit, feature, app. The kit has a second module whose URI
# starts like the feature's (as a kit piece named after its first user would).
macro(layers_fixture folder)
  set(VORLA_LAYERS_ROOT "${folder}")
  set(VORLA_LAYERS_SUBSYSTEMS core kit feature app)
  set(VORLA_LAYERS_MODULES vorla_core vorla_kit vorla_kit_parts vorla_feature vorla_app)
  set(VORLA_LAYERS_vorla_core_SUBSYSTEM core)
  set(VORLA_LAYERS_vorla_core_URI Vorla.Core)
  set(VORLA_LAYERS_vorla_core_LINKS Qt6::Core)
  set(VORLA_LAYERS_vorla_core_QML_FILES)
  set(VORLA_LAYERS_vorla_kit_SUBSYSTEM kit)
  set(VORLA_LAYERS_vorla_kit_URI Vorla.Kit)
  set(VORLA_LAYERS_vorla_kit_LINKS vorla_core Qt6::Quick)
  set(VORLA_LAYERS_vorla_kit_QML_FILES "${folder}/kit/KitButton.qml")
  set(VORLA_LAYERS_vorla_kit_parts_SUBSYSTEM kit)
  set(VORLA_LAYERS_vorla_kit_parts_URI Vorla.Feature.Parts)
  set(VORLA_LAYERS_vorla_kit_parts_LINKS vorla_kit)
  set(VORLA_LAYERS_vorla_kit_parts_QML_FILES "${folder}/kit/PartsRow.qml")
  set(VORLA_LAYERS_vorla_feature_SUBSYSTEM feature)
  set(VORLA_LAYERS_vorla_feature_URI Vorla.Feature)
  set(VORLA_LAYERS_vorla_feature_LINKS vorla_core "$<LINK_ONLY:vorla_kit>" vorla_kit_parts)
  set(VORLA_LAYERS_vorla_feature_QML_FILES "${folder}/feature/FeaturePage.qml")
  set(VORLA_LAYERS_vorla_app_SUBSYSTEM app)
  set(VORLA_LAYERS_vorla_app_URI Vorla.App)
  set(VORLA_LAYERS_vorla_app_LINKS vorla_feature)
  set(VORLA_LAYERS_vorla_app_QML_FILES "${folder}/app/Main.qml")
  file(WRITE "${folder}/kit/KitButton.qml" "import QtQuick\nimport Vorla.Core\nItem {}\n")
  file(WRITE "${folder}/kit/PartsRow.qml" "import QtQuick\nimport Vorla.Kit\nRow {}\n")
  file(WRITE "${folder}/feature/FeaturePage.qml"
    "import QtQuick\nimport Vorla.Kit\nimport Vorla.Feature.Parts as Parts\nItem {}\n")
  file(WRITE "${folder}/app/Main.qml" "import QtQuick\nimport Vorla.Feature\nWindow {}\n")
endmacro()

# name | module | a link it adds | a line its QML file starts with | the problem reported
# ("-": none)
set(layer_cases
  "the made-up tree as it is|-|-|-|-"
  "a link to an earlier subsystem|vorla_app|vorla_kit|-|-"
  "a link to a module of the same subsystem declared after it|vorla_kit|vorla_kit_parts|-|-"
  "a link to a library that is no module|vorla_core|Qt6::Gui|-|-"
  "a link to a later subsystem|vorla_kit|vorla_feature|-|vorla_kit (kit) links vorla_feature (feature), which comes later"
  "a private link to a later subsystem|vorla_kit|$<LINK_ONLY:vorla_feature>|-|vorla_kit (kit) links vorla_feature (feature), which comes later"
  "a link from the first subsystem to the last|vorla_core|vorla_app|-|vorla_core (core) links vorla_app (app), which comes later"
  "an import of an earlier subsystem's module|vorla_app|-|import Vorla.Kit|-"
  "an import of a Qt module|vorla_kit|-|import QtQuick.Controls|-"
  "an import of a module of the same subsystem named like a later one|vorla_kit|-|import Vorla.Feature.Parts|-"
  "an import of a later subsystem's module|vorla_kit|-|import Vorla.Feature|kit/KitButton.qml (kit) imports Vorla.Feature (feature), which comes later"
  "an indented import of a later module under another name|vorla_kit_parts|-|    import Vorla.App as App|kit/PartsRow.qml (kit) imports Vorla.App (app), which comes later"
  "a commented-out import of a later module|vorla_kit|-|// import Vorla.Feature|-")

function(layers_run_case index row outvar)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 module)
  list(GET fields 2 link)
  list(GET fields 3 line)
  list(GET fields 4 expected)
  set(folder "${WORK_DIR}/case-${index}")
  file(REMOVE_RECURSE "${folder}")
  layers_fixture("${folder}")
  if(NOT link STREQUAL "-")
    list(APPEND VORLA_LAYERS_${module}_LINKS "${link}")
  endif()
  if(NOT line STREQUAL "-")
    list(GET VORLA_LAYERS_${module}_QML_FILES 0 file)
    file(READ "${file}" text)
    file(WRITE "${file}" "${line}\n${text}")
  endif()
  vorla_layers_problems(problems)
  if(NOT problems)
    set(problems "-")
  endif()
  if(problems STREQUAL expected)
    set(${outvar} "" PARENT_SCOPE)
  else()
    set(${outvar} "${name}: expected \"${expected}\", got \"${problems}\"" PARENT_SCOPE)
  endif()
endfunction()

set(failures)
if(DATA_FILE)
  include("${DATA_FILE}")
  # A file that lists no modules would pass without checking anything.
  list(GET VORLA_LAYERS_SUBSYSTEMS 0 first)
  list(GET VORLA_LAYERS_SUBSYSTEMS -1 last)
  if(NOT first STREQUAL "core" OR NOT last STREQUAL "app" OR NOT VORLA_LAYERS_vorla_app_QML_FILES)
    list(APPEND failures "the tree: ${DATA_FILE} does not list the tree's subsystems from core to app")
  endif()
  vorla_layers_problems(problems)
  foreach(problem IN LISTS problems)
    list(APPEND failures "the tree: ${problem}")
  endforeach()
else()
  set(index 0)
  foreach(row IN LISTS layer_cases)
    math(EXPR index "${index} + 1")
    layers_run_case(${index} "${row}" failure)
    if(failure)
      list(APPEND failures "${failure}")
    endif()
  endforeach()
endif()

if(failures)
  list(JOIN failures "\n  " listed)
  message(FATAL_ERROR "Layer check:\n  ${listed}")
endif()
message(STATUS "Layer check: every case as expected")
