# Code generation that is not needed.
#
# Qt's QML modules come with helper targets of their own: one per resource file
# (<module>_resources_<n>), and the compiled QML's loader (<module>_qmlcache). Their sources never need moc, yet with AUTOMOC on (as
# qt_standard_project_setup sets it) each ran the moc step of its own (the compiler for its
# predefined macros, a scan of its sources) and compiled an empty mocs_compilation.cpp: about 150
# steps of a clean build that made nothing. The project has no Designer forms, so AUTOUIC is off
# everywhere.
set(CMAKE_AUTOUIC OFF)

function(_vorla_targets_under directory outvar)
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    _vorla_targets_under("${subdirectory}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${outvar} ${targets} PARENT_SCOPE)
endfunction()

# Runs at the end of the top folder, when every module has made its helper targets.
function(vorla_skip_helper_autogen)
  _vorla_targets_under("${PROJECT_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    if(target MATCHES "^vorla_.*(_resources_[0-9]+|_qmlcache)$")
      set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL vorla_skip_helper_autogen)
