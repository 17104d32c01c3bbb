# Fuzz targets: one way to build and run every reader's fuzzer.
#
# yd_add_fuzzer(<name> SOURCES ... [LIBS ...] [DEFINITIONS ...]
#               [INCLUDES ...] CORPUS <dir> [MAX_LEN <bytes>]
#               [SEED_PROGRAM <target>] [CI_RUNS <count>] [LONG])
#   <name> is a libFuzzer target: its sources define LLVMFuzzerTestOneInput
#   (and may define LLVMFuzzerInitialize). CORPUS is the folder of kept inputs
#   in the source tree: the seeds and every input a fuzzer once failed on.
#   SEED_PROGRAM names an executable target that writes further seeds into the
#   folder given as its one argument. CI_RUNS is how many new inputs the
#   reproducible CI run of scripts/fuzz (--ci) tries after replaying the kept
#   inputs (10000 by default; fewer for a target slow per input, so that the
#   whole fuzz stage stays a few minutes: CI runs the targets unoptimised,
#   from the sanitizer suite's tree). LONG marks a target that takes minutes
#   even so: scripts/fuzz starts it before the others, so that it does not
#   begin last and keep the stage waiting at its end.
#
#   In a fuzz build (YD_FUZZ, the "fuzz" preset, clang) every library of the
#   tree is compiled with the fuzzer's coverage (-fsanitize=fuzzer-no-link)
#   and with ASan and UBSan, and <name> links libFuzzer's driver, so the
#   fuzzer steers by the branches of the code under test, not only of the
#   target's own file. scripts/fuzz builds and runs every registered target;
#   it finds them in ${CMAKE_BINARY_DIR}/fuzz-targets.tsv.
#
#   In any other build <name> links a small replay driver instead and CTest
#   runs it over CORPUS (test fuzz_replay_<name>, label "fuzz"), so the kept
#   inputs are read again on every test run, under the sanitizers in the asan
#   preset.

option(YD_FUZZ "Build the fuzz targets with libFuzzer and the code under test with the fuzzer's coverage" OFF)

if(YD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "YD_FUZZ needs clang (libFuzzer): use the \"fuzz\" preset")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

set(YD_FUZZ_REPLAY_SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz/FuzzReplay.cpp)
set(YD_FUZZ_SUPPORT_DIR ${CMAKE_CURRENT_LIST_DIR}/fuzz)

function(yd_write_fuzz_manifest)
  get_property(rows GLOBAL PROPERTY YD_FUZZ_ROWS)
  set(body "# name\tbinary\tcorpus\tmax_len\tseed_program\tci_runs\tlong\n")
  foreach(row IN LISTS rows)
    string(APPEND body "${row}\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets.tsv CONTENT "${body}")
endfunction()

function(yd_add_fuzzer name)
  cmake_parse_arguments(F "LONG" "CORPUS;MAX_LEN;SEED_PROGRAM;CI_RUNS" "SOURCES;LIBS;DEFINITIONS;INCLUDES" ${ARGN})
  if(NOT F_CORPUS)
    message(FATAL_ERROR "yd_add_fuzzer(${name}): CORPUS <dir> is required")
  endif()
  get_filename_component(corpus ${F_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT IS_DIRECTORY ${corpus})
    message(FATAL_ERROR "yd_add_fuzzer(${name}): corpus folder ${corpus} does not exist")
  endif()
  if(NOT F_MAX_LEN)
    set(F_MAX_LEN 4096)
  endif()
  if(NOT F_CI_RUNS)
    set(F_CI_RUNS 10000)
  endif()
  set(long "")
  if(F_LONG)
    set(long 1)
  endif()

  if(YD_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    # The replay driver is the same object for every target: compiled once.
    if(NOT TARGET yd_fuzz_replay)
      add_library(yd_fuzz_replay OBJECT ${YD_FUZZ_REPLAY_SOURCE})
      set_target_properties(yd_fuzz_replay PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
    add_executable(${name} ${F_SOURCES} $<TARGET_OBJECTS:yd_fuzz_replay>)
    add_test(NAME fuzz_replay_${name} COMMAND ${name} ${corpus})
    set_tests_properties(fuzz_replay_${name} PROPERTIES LABELS fuzz)
  endif()
  target_link_libraries(${name} PRIVATE Threads::Threads ${F_LIBS})
  target_include_directories(${name} PRIVATE ${YD_FUZZ_SUPPORT_DIR})
  # The build's folders, as scripts/fuzz overrides them (FuzzResources.h).
  yd_target_paths(${name} YD_FUZZ_RESOURCE_DIR ${YD_RESOURCE_DIR} YD_PLUGIN_DIR ${YD_PLUGIN_DIR})
  if(F_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${F_DEFINITIONS})
  endif()
  if(F_INCLUDES)
    target_include_directories(${name} PRIVATE ${F_INCLUDES})
  endif()

  set(seed_bin "")
  if(F_SEED_PROGRAM)
    add_dependencies(${name} ${F_SEED_PROGRAM})
    set(seed_bin "$<TARGET_FILE:${F_SEED_PROGRAM}>")
  endif()
  set_property(GLOBAL APPEND PROPERTY YD_FUZZ_ROWS
    "${name}\t$<TARGET_FILE:${name}>\t${corpus}\t${F_MAX_LEN}\t${seed_bin}\t${F_CI_RUNS}\t${long}")

  # The manifest is written once, after every folder has registered its targets.
  yd_call_once_configured(yd_write_fuzz_manifest)
endfunction()
