# Unity builds: a library's sources are compiled in batches, each batch one translation unit.
#
# With g++ 12 in C++23 mode, parsing the Qt and standard headers is most of what a source costs
# (about 3 s of CPU for <QString> alone, 5–10 s for a source that includes a store's header), and
# every source of a library parses nearly the same headers. A batch parses them once: eight of
# the core's sources cost 18 s of CPU together instead of 66 s one by one. The compiled QML
# (one generated source per QML file) is batched the same way.
#
# Names local to a source (anonymous namespaces, static functions) share the batch's scope, so
# two sources of one library must not give such helpers the same name.
# -DVORLA_UNITY_BUILD=OFF compiles every source on its own (to find a missing include, or to
# debug one file).
option(VORLA_UNITY_BUILD "Compile each library's sources in batches" ON)
set(VORLA_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch in a unity build")

function(vorla_unity_build target)
  if(VORLA_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON
      UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${VORLA_UNITY_BATCH_SIZE})
    # g++ warns when a coroutine's frame holds a type from an anonymous namespace of a file
    # other than the one it compiles; in a batch every source is such a file.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
