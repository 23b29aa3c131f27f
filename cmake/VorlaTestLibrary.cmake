# The test programs link the project's code as one shared library, vorla_testlib.
#
# Each test program names the libraries it tests (vorla_add_test(… LINK vorla_reference)), and
# linked statically each of the 250 programs copied most of the app: linking them was an eighth
# of a clean build, and a change to one source relinked every program that reaches that library.
# vorla_testlib holds every library of the project whole (the subsystems, their QML modules,
# the local service and the test support), linked once; a test program links only its own
# sources against it. The app and the service users run stay statically linked.
#
# -DVORLA_SHARED_TEST_LIBRARY=OFF links every test program statically, as the app is.
option(VORLA_SHARED_TEST_LIBRARY "Link the test programs against one shared library of the project" ON)

# vorla_add_module and the service's folder register their libraries here.
function(vorla_register_library target)
  set_property(GLOBAL APPEND PROPERTY VORLA_LIBRARY_TARGETS ${target})
endfunction()

# Links a test program: with the shared library, the project's libraries become vorla_testlib
# and anything else (a Qt module) stays as given.
function(vorla_link_test target)
  # gold (binutils, beside the default linker) links a test program in a quarter of the time:
  # the default linker spends most of its 3 s reading the shared library's symbol table, and
  # 250 programs make that ten minutes of a two-core build.
  target_link_options(${target} PRIVATE -fuse-ld=gold)
  if(NOT VORLA_SHARED_TEST_LIBRARY)
    target_link_libraries(${target} PRIVATE ${ARGN})
    return()
  endif()
  set(items vorla_testlib)
  foreach(item IN LISTS ARGN)
    if(NOT item MATCHES "^vorla_")
      list(APPEND items ${item})
    endif()
  endforeach()
  target_link_libraries(${target} PRIVATE ${items})
  # The program finds the library's code when it starts: a changed library relinks no program.
  set_target_properties(${target} PROPERTIES LINK_DEPENDS_NO_SHARED ON)
endfunction()

# Made once every library is declared (the end of tests/CMakeLists.txt).
function(vorla_define_test_library)
  if(NOT VORLA_SHARED_TEST_LIBRARY)
    return()
  endif()
  get_property(libraries GLOBAL PROPERTY VORLA_LIBRARY_TARGETS)
  list(APPEND libraries vorla_test_support vorla_page_snapshot)
  if(TARGET vorla_service_fixture)
    list(APPEND libraries vorla_service_fixture)
  endif()

  set(source "${CMAKE_BINARY_DIR}/generated/VorlaTestLibrary.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "// The project's libraries, whole, for the test programs.\n")
  add_library(vorla_testlib SHARED "${source}")
  # Every archive whole, once: named on the link line ahead of everything, so that the code no
  # test program of today calls is there for tomorrow's. Linked as usual as well, so that what
  # they hand on (the QML modules' compiled QML and resources, Qt, QCoro…) comes along.
  set(archives)
  foreach(library IN LISTS libraries)
    list(APPEND archives "$<TARGET_FILE:${library}>")
    set_property(TARGET vorla_testlib APPEND PROPERTY LINK_DEPENDS "$<TARGET_FILE:${library}>")
  endforeach()
  target_link_options(vorla_testlib PRIVATE "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
  target_link_libraries(vorla_testlib PRIVATE ${libraries} vorla_qml_imports)
  if(NOT VORLA_TEST_DEBUG_INFO)
    target_link_options(vorla_testlib PRIVATE -Wl,--strip-debug)
  endif()
  # gold (binutils, beside the default linker) links it in a fraction of the time.
  target_link_options(vorla_testlib PRIVATE -fuse-ld=gold)

  # What a test program needs to compile against any of them: their include folders, and the
  # libraries outside the project they hand on (Qt, QCoro, GStreamer…).
  foreach(library IN LISTS libraries)
    target_include_directories(vorla_testlib INTERFACE
      "$<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>")
    target_compile_definitions(vorla_testlib INTERFACE
      "$<TARGET_PROPERTY:${library},INTERFACE_COMPILE_DEFINITIONS>")
    vorla_links_of(${library} reached)
    foreach(link IN LISTS reached)
      if(NOT link MATCHES "^vorla_")
        list(APPEND outside ${link})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES outside)
  target_link_libraries(vorla_testlib INTERFACE ${outside})
endfunction()
