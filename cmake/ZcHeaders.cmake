# Headers are included by their path from the repository root ("engine/World.h"), but a target
# sees only the headers of the libraries it links. Each library publishes its headers into
# directories under the build tree (one symbolic link per header, so errors and editors still
# point at the sources), and those directories are the library's public include path. A layer
# that includes a header of a library it does not link therefore fails to compile: the rules
# cannot reach the engine, the room server cannot reach the game or the room client.
#
#   zc_public_headers(zc_engine DIRS engine engine/ui)
#
# DIRS are folders relative to the repository root, each taken without its subfolders; without
# DIRS the calling CMakeLists' own folder is published. A header with a source file of the same
# name belongs to the library that compiles that source; a header without one (an interface, a
# header-only helper) belongs to every library of its folder.

function(zc_link_header header root relpath)
  file(MAKE_DIRECTORY ${root}/${relpath})
  get_filename_component(name ${header} NAME)
  if(NOT EXISTS ${root}/${relpath}/${name})
    file(CREATE_LINK ${header} ${root}/${relpath}/${name} SYMBOLIC)
  endif()
endfunction()

function(zc_public_headers target)
  cmake_parse_arguments(ARG "" "" "DIRS" ${ARGN})
  if(NOT ARG_DIRS)
    file(RELATIVE_PATH here ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(ARG_DIRS ${here})
  endif()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
    set(sources "")
  else()
    set(scope PUBLIC)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    list(TRANSFORM sources PREPEND ${source_dir}/ REGEX "^[^/]")
  endif()
  set(own_root ${CMAKE_BINARY_DIR}/include/lib_${target})
  foreach(dir IN LISTS ARG_DIRS)
    string(MAKE_C_IDENTIFIER "${dir}" key)
    set(shared_root ${CMAKE_BINARY_DIR}/include/dir_${key})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    foreach(header IN LISTS headers)
      string(REGEX REPLACE "\\.h$" ".cpp" source ${header})
      if(NOT EXISTS ${source})
        zc_link_header(${header} ${shared_root} ${dir})
      elseif(source IN_LIST sources)
        zc_link_header(${header} ${own_root} ${dir})
      endif()
    endforeach()
    file(MAKE_DIRECTORY ${shared_root})
    target_include_directories(${target} ${scope} ${shared_root})
  endforeach()
  file(MAKE_DIRECTORY ${own_root})
  target_include_directories(${target} ${scope} ${own_root})
endfunction()

# Test, benchmark and program folders include their own helpers by path from the root too
# ("tests/support/Subprocess.h"): every target below the calling folder sees that whole folder,
# and beyond it only the libraries it links.
function(zc_folder_includes_itself)
  file(RELATIVE_PATH dir ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(MAKE_C_IDENTIFIER "tree_${dir}" key)
  set(root ${CMAKE_BINARY_DIR}/include/${key})
  get_filename_component(parent ${root}/${dir} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${dir})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${dir} SYMBOLIC)
  endif()
  include_directories(${root})
endfunction()
