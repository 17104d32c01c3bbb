# Adds every direct subfolder of the current folder that has a CMakeLists.txt,
# so test groups and parts join the build without a shared edit.
macro(yd_add_all_subdirectories)
  file(GLOB _yd_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT _yd_lists)
  foreach(_yd_lst IN LISTS _yd_lists)
    get_filename_component(_yd_dir ${_yd_lst} DIRECTORY)
    add_subdirectory(${_yd_dir})
  endforeach()
endmacro()
