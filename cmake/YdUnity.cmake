# Batched compiling ("unity" builds): YD_UNITY compiles each target's C++
# sources in batches, one object per batch, each batch a generated source
# that includes its members. About half of a compile here is parsing the
# headers (the standard library's, GoogleTest's, the SDK's and the host's),
# and a batch parses them once for all its members: a cold build of the
# tree takes about half the processor time. CI's sanitizer builds are made
# this way (`.ci/run` sets YD_UNITY=ON for them); its first stage, like a
# developer's build, compiles every source alone unless configured with
# -DYD_UNITY=ON.
#
# The generated sources include their members by paths relative to
# themselves (build/<preset>/yd_unity/ sits inside the tree), so a clone at
# another path compiles the same batch text and hits the compiler cache.
#
# A source stays alone when batching could change what it means or would
# not compile:
#  - it defines a macro (`#define` at the start of a line), which would leak
#    into the batch's later members;
#  - it has properties of its own (definitions, options, include folders,
#    SKIP_UNITY_BUILD_INCLUSION), is generated, or lies outside the tree;
#  - it is listed in cmake/unity-exclude.txt: a source whose names at file
#    scope (an anonymous namespace's helpers, a `static` function) clash
#    with another member's. Giving the helper a distinct name takes a source
#    off the list.
# A target opts out whole with the target property YD_NO_UNITY.

set(_yd_unity_default OFF)
if(DEFINED ENV{YD_UNITY} AND "$ENV{YD_UNITY}")
  set(_yd_unity_default ON)
endif()
option(YD_UNITY "Compile each target's sources in batches (CI's sanitizer builds do)" ${_yd_unity_default})
set(YD_UNITY_BATCH 8 CACHE STRING "Most sources in one batch")
# A batch also closes once its members' own text passes this many bytes, so
# that no batch of large test files needs a compiler several times the
# memory of one.
set(YD_UNITY_BATCH_BYTES 120000 CACHE STRING "Most bytes of member text in one batch")

function(_yd_unity_collect dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _yd_unity_collect(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(_yd_unity_write target index members)
  set(dir ${CMAKE_BINARY_DIR}/yd_unity)
  set(file ${dir}/${target}_${index}.cpp)
  set(body "// ${target}: compiled as one object.\n")
  foreach(src IN LISTS members)
    file(RELATIVE_PATH rel ${dir} ${src})
    string(APPEND body "#include \"${rel}\"\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${body}" @ONLY)
  set(_yd_unity_file ${file} PARENT_SCOPE)
endfunction()

# Ends the batch being gathered: a lone member compiles as itself.
macro(_yd_unity_flush)
  list(LENGTH batch _yd_count)
  if(_yd_count EQUAL 1)
    list(APPEND new_sources ${batch})
  elseif(_yd_count GREATER 1)
    # Named by the batch's place, so that the other batches keep their names.
    _yd_unity_write(${target} ${key}_${part} "${batch}")
    list(APPEND new_sources ${_yd_unity_file})
    math(EXPR part "${part} + 1")
  endif()
  set(batch "")
  set(batch_bytes 0)
endmacro()

function(yd_unity_batch_all)
  if(NOT YD_UNITY)
    return()
  endif()
  set(exclude_file ${CMAKE_SOURCE_DIR}/cmake/unity-exclude.txt)
  set(excluded "")
  if(EXISTS ${exclude_file})
    file(STRINGS ${exclude_file} lines)
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      if(line AND NOT line MATCHES "^#")
        list(APPEND excluded ${CMAKE_SOURCE_DIR}/${line})
      endif()
    endforeach()
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${exclude_file})
  endif()
  _yd_unity_collect(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(opt_out ${target} YD_NO_UNITY)
    if(opt_out)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    # Batches are cut by each source's place among all of the target's C++
    # sources, counting those that stay alone: a source leaving a batch (or
    # joining the exclusions) changes only its own batch, and the others
    # keep their objects in the compiler cache.
    set(batch "")
    set(batch_bytes 0)
    set(part 0)
    set(position 0)
    set(key 0)
    set(new_sources "")
    foreach(src IN LISTS sources)
      set(abs "")
      if(NOT src MATCHES "\\$<" AND src MATCHES "\\.(cpp|cc|cxx)$")
        get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${source_dir})
        math(EXPR this_key "${position} / ${YD_UNITY_BATCH}")
        math(EXPR position "${position} + 1")
        if(NOT this_key EQUAL key)
          _yd_unity_flush()
          set(key ${this_key})
          set(part 0)
        endif()
      endif()
      set(alone TRUE)
      if(abs)
        set(alone FALSE)
        string(FIND "${abs}" "${CMAKE_SOURCE_DIR}/" at)
        string(FIND "${abs}" "${CMAKE_BINARY_DIR}/" in_build)
        if(NOT at EQUAL 0 OR in_build EQUAL 0 OR NOT EXISTS ${abs} OR abs IN_LIST excluded)
          set(alone TRUE)
        endif()
        if(NOT alone)
          foreach(prop GENERATED COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS
                       INCLUDE_DIRECTORIES SKIP_UNITY_BUILD_INCLUSION OBJECT_DEPENDS LANGUAGE)
            get_source_file_property(value ${abs} TARGET_DIRECTORY ${target} ${prop})
            if(prop STREQUAL "LANGUAGE" AND value STREQUAL "CXX")
              continue()
            endif()
            if(value AND NOT value STREQUAL "NOTFOUND")
              set(alone TRUE)
            endif()
          endforeach()
        endif()
        if(NOT alone)
          file(STRINGS ${abs} defines REGEX "^[ \t]*#[ \t]*define[ \t]")
          if(defines)
            set(alone TRUE)
          endif()
        endif()
      endif()
      if(alone)
        list(APPEND new_sources ${src})
        continue()
      endif()
      file(SIZE ${abs} bytes)
      if(batch)
        math(EXPR after "${batch_bytes} + ${bytes}")
        if(after GREATER YD_UNITY_BATCH_BYTES)
          _yd_unity_flush()
        endif()
      endif()
      list(APPEND batch ${abs})
      math(EXPR batch_bytes "${batch_bytes} + ${bytes}")
    endforeach()
    _yd_unity_flush()
    set_property(TARGET ${target} PROPERTY SOURCES ${new_sources})
  endforeach()
endfunction()

yd_call_once_configured(yd_unity_batch_all)
