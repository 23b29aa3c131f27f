# Test programs compile their test sources in batches, one batch library per test folder.
#
# A test program's own source costs 10–15 s of CPU, most of it parsing the same Qt and project
# headers its neighbours parse again. Each folder's test sources (tst_*.cpp with one QTEST_MAIN,
# QTEST_GUILESS_MAIN or QTEST_APPLESS_MAIN) therefore compile in batches of eight into one
# static library, vorla_tests_<folder>, moc'ed once for the folder. A batch reads the headers its
# sources include once, then each source inside a namespace of its own (vorla_test_<file name>),
# so tests keep their file-local names as before. TestBatch.h, read first, turns the test's
# main() into vorlaTestMain_<TestClass>() in that namespace; each test program keeps its name,
# its ctest entry and its environment, and is a main() that calls it, plus the program's other
# sources (QML module imports, resources). moc runs once per batch, not once per source
# (VorlaTestBatchMoc.cmake).
#
# What a test source writes at file scope must therefore be at home in a namespace: no
# specialisation of a template from elsewhere (QTest::toString: give the type an operator<< or
# compare its parts; Q_DECLARE_METATYPE is not needed in Qt 6 and declares nothing here).
# A test with a hand-written main() compiles on its own. -DVORLA_TEST_BATCHES=OFF compiles every
# test program on its own.
option(VORLA_TEST_BATCHES "Compile each test folder's test sources in batches" ON)

# The class a test source hands to QTEST_MAIN and its variants, or "" when it has none.
function(vorla_test_main_class source out)
  file(STRINGS "${source}" lines REGEX "^QTEST_(GUILESS_|APPLESS_)?MAIN\\([A-Za-z_0-9]+\\)")
  list(LENGTH lines count)
  set(class "")
  if(count EQUAL 1)
    string(REGEX REPLACE "^QTEST_[A-Z_]*MAIN\\(([A-Za-z_0-9]+)\\).*" "\\1" class "${lines}")
  endif()
  set(${out} "${class}" PARENT_SCOPE)
endfunction()

# Whether vorla_add_test should put this test's source in its folder's batch: returns the
# test source and its class, or "" when the program compiles on its own.
function(vorla_test_batch_candidate sources out_source out_class)
  set(${out_source} "" PARENT_SCOPE)
  set(${out_class} "" PARENT_SCOPE)
  if(NOT VORLA_TEST_BATCHES OR NOT VORLA_SHARED_TEST_LIBRARY)
    return()
  endif()
  foreach(source IN LISTS sources)
    get_filename_component(file "${source}" NAME)
    if(file MATCHES "^tst_.*\\.cpp$")
      list(APPEND tests "${source}")
    endif()
  endforeach()
  list(LENGTH tests count)
  if(NOT count EQUAL 1)
    return()
  endif()
  get_filename_component(path "${tests}" ABSOLUTE)
  vorla_test_main_class("${path}" class)
  if(class)
    set(${out_source} "${tests}" PARENT_SCOPE)
    set(${out_class} "${class}" PARENT_SCOPE)
  endif()
endfunction()

function(vorla_test_batch_name out)
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(MAKE_C_IDENTIFIER "${folder}" folder)
  set(${out} "vorla_tests_${folder}" PARENT_SCOPE)
endfunction()

# Makes the test program `name` as a main() that runs `class` from its folder's batch, which
# links the test's `links` from outside the project; the batch library itself is made once the
# folder's CMakeLists.txt has been read.
function(vorla_add_batched_test name test_source class links)
  vorla_test_batch_name(batch)
  set(main "${CMAKE_CURRENT_BINARY_DIR}/${name}_main.cpp")
  get_filename_component(space "${test_source}" NAME_WE)
  string(MAKE_C_IDENTIFIER "${space}" space)
  file(CONFIGURE OUTPUT "${main}" CONTENT
    "namespace vorla_test_${space} {\nint vorlaTestMain_${class}(int argc, char *argv[]);\n}\n\nint main(int argc, char *argv[])\n{\n    return vorla_test_${space}::vorlaTestMain_${class}(argc, argv);\n}\n")
  set(others ${ARGN})
  list(REMOVE_ITEM others "${test_source}")
  set(headers ${others})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  list(FILTER others EXCLUDE REGEX "\\.h$")
  # Other sources (fixtures, fakes) join the batch library, which the batched tests call into;
  # a source that only imports QML modules stays with its program, where it is linked whole.
  set(shared)
  foreach(source IN LISTS others)
    get_filename_component(path "${source}" ABSOLUTE)
    file(STRINGS "${path}" imports REGEX "VORLA_IMPORT_QML_MODULE")
    if(NOT imports)
      list(APPEND shared "${source}")
    endif()
  endforeach()
  if(shared)
    list(REMOVE_ITEM others ${shared})
  endif()
  add_executable(${name} "${main}" ${others})
  if(NOT others)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  endif()
  target_link_libraries(${name} PRIVATE ${batch})

  get_directory_property(pending VORLA_TEST_BATCH_TESTS)
  if(NOT pending)
    cmake_language(DEFER CALL vorla_make_test_batch)
  endif()
  set_property(DIRECTORY APPEND PROPERTY VORLA_TEST_BATCH_TESTS ${name})
  set_property(DIRECTORY APPEND PROPERTY VORLA_TEST_BATCH_SOURCES "${test_source}" ${headers} ${shared})
  # The batch holds the test's code, so it links what the test links from outside the project.
  list(FILTER links EXCLUDE REGEX "^vorla_")
  set_property(DIRECTORY APPEND PROPERTY VORLA_TEST_BATCH_LINKS ${links})
endfunction()

# moc for one batch (VorlaTestBatchMoc.cmake), with the include folders and definitions the
# batch compiles with; the batch source includes its output at its end.
function(vorla_test_batch_moc batch output sources)
  set(predefs "${CMAKE_BINARY_DIR}/generated/vorla_test_moc_predefs.h")
  if(NOT EXISTS "${predefs}")
    # What AUTOMOC gives moc: the compiler's predefined macros.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dM -E "${CMAKE_ROOT}/Modules/CMakeCXXCompilerABI.cpp"
      OUTPUT_FILE "${predefs}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "Could not list the compiler's predefined macros for moc")
    endif()
  endif()
  add_custom_command(OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" "-DMOC=$<TARGET_FILE:Qt6::moc>" "-DOUTPUT=${output}"
            "-DINPUT=${output}.cpp" "-DSOURCES=${sources}" "-DPREDEFS=${predefs}"
            "-DINCLUDES=$<TARGET_PROPERTY:${batch},INCLUDE_DIRECTORIES>"
            "-DDEFINITIONS=$<TARGET_PROPERTY:${batch},COMPILE_DEFINITIONS>"
            -P "${PROJECT_SOURCE_DIR}/cmake/VorlaTestBatchMoc.cmake"
    DEPENDS ${sources} "${PROJECT_SOURCE_DIR}/cmake/VorlaTestBatchMoc.cmake" Qt6::moc
    DEPFILE "${output}.d"
    COMMENT "Running moc for the test batch ${output}" VERBATIM)
endfunction()

# The folder's batch library: its test sources in batches (each written by
# VorlaTestBatchSource.cmake) and the headers they list, with every include folder and definition
# the folder's CMakeLists.txt gave one of its test programs. The sources themselves stay in the
# library as headers, for moc.
function(vorla_make_test_batch)
  vorla_test_batch_name(batch)
  get_directory_property(tests VORLA_TEST_BATCH_TESTS)
  get_directory_property(sources VORLA_TEST_BATCH_SOURCES)
  list(REMOVE_DUPLICATES sources)
  set(tests_sources ${sources})
  list(FILTER tests_sources INCLUDE REGEX "(^|/)tst_[^/]*\\.cpp$")
  set(paths)
  foreach(source IN LISTS tests_sources)
    get_filename_component(path "${source}" ABSOLUTE)
    list(APPEND paths "${path}")
  endforeach()
  set(batches)
  list(LENGTH paths count)
  set(index 0)
  foreach(first RANGE 0 ${count} ${VORLA_UNITY_BATCH_SIZE})
    if(first EQUAL count)
      break()
    endif()
    list(SUBLIST paths ${first} ${VORLA_UNITY_BATCH_SIZE} chunk)
    set(output "${CMAKE_CURRENT_BINARY_DIR}/${batch}_${index}.cpp")
    set(moc "${CMAKE_CURRENT_BINARY_DIR}/${batch}_${index}.moc")
    add_custom_command(OUTPUT "${output}"
      COMMAND "${CMAKE_COMMAND}" "-DOUTPUT=${output}" "-DSOURCES=${chunk}" "-DMOC=${moc}"
              -P "${PROJECT_SOURCE_DIR}/cmake/VorlaTestBatchSource.cmake"
      DEPENDS ${chunk} "${PROJECT_SOURCE_DIR}/cmake/VorlaTestBatchSource.cmake"
      COMMENT "Batching test sources ${batch} ${index}" VERBATIM)
    vorla_test_batch_moc(${batch} "${moc}" "${chunk}")
    list(APPEND batches "${output}")
    set_property(SOURCE "${output}" APPEND PROPERTY OBJECT_DEPENDS "${moc}")
    math(EXPR index "${index} + 1")
  endforeach()
  set_source_files_properties(${tests_sources} PROPERTIES HEADER_FILE_ONLY ON SKIP_AUTOMOC ON)
  add_library(${batch} STATIC ${batches} ${sources})
  set_source_files_properties(${batches} PROPERTIES SKIP_AUTOGEN ON)
  set_target_properties(${batch} PROPERTIES AUTOMOC ON)
  # A test's lambdas and coroutines hold its file-local types; that is as meant.
  target_compile_options(${batch} PRIVATE -Wno-subobject-linkage)
  # Each source's own "<name>.moc" is empty here: the batch's moc holds its classes.
  set(stubs "${CMAKE_CURRENT_BINARY_DIR}/${batch}_moc_stubs")
  foreach(path IN LISTS paths)
    get_filename_component(name "${path}" NAME_WE)
    if(NOT EXISTS "${stubs}/${name}.moc")
      file(WRITE "${stubs}/${name}.moc" "// The batch's moc holds this source's classes.\n")
    endif()
    # A build folder from before batches had their own moc holds the source's old one, in a
    # folder the compiler reads first.
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${batch}_autogen/include/${name}.moc")
  endforeach()
  target_include_directories(${batch} BEFORE PRIVATE "${stubs}")
  # The sources' own folder, where their quoted includes are found.
  target_include_directories(${batch} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests/support")
  get_directory_property(outside VORLA_TEST_BATCH_LINKS)
  list(REMOVE_DUPLICATES outside)
  target_link_libraries(${batch} PUBLIC vorla_testlib Qt6::Test ${outside})
  foreach(test IN LISTS tests)
    target_include_directories(${batch} PRIVATE "$<TARGET_PROPERTY:${test},INCLUDE_DIRECTORIES>")
    target_compile_definitions(${batch} PRIVATE "$<TARGET_PROPERTY:${test},COMPILE_DEFINITIONS>")
  endforeach()
endfunction()
