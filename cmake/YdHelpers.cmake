# Project helpers shared by every component.
#
# yd_add_plugin(<name> SOURCES ... [LIBS ...] [EXPORTS sym ...] [RESOURCES <dir>]
#               [RESOURCE_FOLDER <folder>])
#   A host plug-in: a shared library named exactly <name>.so (no "lib" prefix)
#   in ${YD_PLUGIN_DIR}, linked with the SDK, built with hidden visibility and a
#   version script that exports only the entry points (or the EXPORTS given).
#   RESOURCES is copied to ${YD_RESOURCE_DIR}/<folder> (folder defaults to name).
#
# yd_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [DEPENDS ...])
#   A GoogleTest binary registered with CTest. The label "threads" marks a
#   test that starts threads or opens sockets: the tsan preset runs those.
#
# yd_add_fuzzer(): see YdFuzz.cmake.

set(YD_DEFAULT_PLUGIN_EXPORTS plugin_module_main plugin_module_ver plugin_module_deinit)

# Calls <function> once, after every folder of the tree has been configured
# (for what collects the registrations of all folders).
function(yd_call_once_configured function)
  get_property(queued GLOBAL PROPERTY YD_QUEUED_${function})
  if(NOT queued)
    set_property(GLOBAL PROPERTY YD_QUEUED_${function} ON)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL ${function})
  endif()
endfunction()

function(yd_write_version_script out)
  set(body "{\n  global:\n")
  foreach(sym IN LISTS ARGN)
    string(APPEND body "    ${sym};\n")
  endforeach()
  string(APPEND body "  local:\n    *;\n};\n")
  file(WRITE ${out}.tmp "${body}")
  file(COPY_FILE ${out}.tmp ${out} ONLY_IF_DIFFERENT)
endfunction()

function(yd_copy_resources target src folder)
  if(NOT IS_DIRECTORY ${src})
    message(FATAL_ERROR "resource folder ${src} of ${target} does not exist")
  endif()
  file(GLOB_RECURSE res_files CONFIGURE_DEPENDS ${src}/*)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${YD_RESOURCE_DIR}/${folder}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${src} ${YD_RESOURCE_DIR}/${folder}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${res_files}
    COMMENT "Copying resources of ${target}")
  add_custom_target(${target}_resources DEPENDS ${stamp})
  add_dependencies(${target} ${target}_resources)
endfunction()

function(yd_add_plugin name)
  cmake_parse_arguments(P "" "RESOURCES;RESOURCE_FOLDER" "SOURCES;LIBS;EXPORTS" ${ARGN})
  add_library(${name} MODULE ${P_SOURCES})
  if(NOT P_EXPORTS)
    set(P_EXPORTS ${YD_DEFAULT_PLUGIN_EXPORTS})
  endif()
  set(vscript ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports.map)
  yd_write_version_script(${vscript} ${P_EXPORTS})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${YD_PLUGIN_DIR}
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${vscript})
  # A plug-in names every symbol it needs, except in a fuzz build: there
  # clang's sanitizer and coverage runtimes are linked into the program that
  # loads the plug-in, not into the plug-in.
  set(no_undefined -Wl,--no-undefined)
  if(YD_FUZZ)
    set(no_undefined "")
  endif()
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${vscript} ${no_undefined} -Wl,-Bsymbolic)
  target_link_libraries(${name} PRIVATE ydsdk ${P_LIBS})
  if(P_RESOURCES)
    if(NOT P_RESOURCE_FOLDER)
      set(P_RESOURCE_FOLDER ${name})
    endif()
    yd_copy_resources(${name} ${P_RESOURCES} ${P_RESOURCE_FOLDER})
  endif()
  set_property(GLOBAL APPEND PROPERTY YD_PLUGINS ${name})
endfunction()

# yd_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [DEPENDS ...] [LONG] [SHARDS <n>])
#   One test program, one CTest test. LONG marks a program that runs for
#   minutes under the sanitizers: a parallel run starts it before the others,
#   so that it does not begin last and keep the run waiting at its end.
#   SHARDS splits a long program into n CTest tests side by side (<name>,
#   <name>_1 ... <name>_<n-1>), each running its share of the program's cases
#   (GoogleTest's sharding); each shard is started early too. A sharded
#   program's cases must not share a fixed file or port.
function(yd_add_test name)
  cmake_parse_arguments(T "LONG" "SHARDS" "SOURCES;LIBS;LABELS;DEPENDS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads ${T_LIBS})
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  target_compile_definitions(${name} PRIVATE
    YD_PLUGIN_DIR="${YD_PLUGIN_DIR}"
    YD_RESOURCE_DIR="${YD_RESOURCE_DIR}"
    YD_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    YD_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # The program's CTest tests: itself, and with SHARDS its further shards.
  set(tests ${name})
  set(shards 1)
  if(T_SHARDS AND T_SHARDS GREATER 1)
    set(shards ${T_SHARDS})
    math(EXPR last "${T_SHARDS} - 1")
    foreach(shard RANGE 1 ${last})
      list(APPEND tests ${name}_${shard})
    endforeach()
  endif()
  set(shard 0)
  foreach(test IN LISTS tests)
    add_test(NAME ${test} COMMAND ${name})
    set_tests_properties(${test} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    # Every answer of the host's spatial query is checked against a walk of
    # all objects (a missed object is a host violation).
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "YDHOST_CHECK_SPATIAL_INDEX=1")
    if(shards GREATER 1)
      set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
    endif()
    if(T_LABELS)
      set_tests_properties(${test} PROPERTIES LABELS "${T_LABELS}")
    endif()
    if(T_LONG OR T_SHARDS)
      set_tests_properties(${test} PROPERTIES COST 1000)
    endif()
    math(EXPR shard "${shard} + 1")
  endforeach()
  # Tests that start threads or open sockets carry the label "threads": the
  # tsan preset builds them alone (target threaded_tests) and runs them.
  if("threads" IN_LIST T_LABELS)
    set_property(GLOBAL APPEND PROPERTY YD_THREADED_TESTS ${name})
    yd_call_once_configured(yd_add_threaded_tests_target)
  endif()
endfunction()

function(yd_add_threaded_tests_target)
  get_property(tests GLOBAL PROPERTY YD_THREADED_TESTS)
  add_custom_target(threaded_tests)
  add_dependencies(threaded_tests ${tests})
endfunction()
include(YdFuzz)
