# project_headers(<target> <path>...): the target's sources, and the targets that link it,
# include these folders or headers of the repository, spelled from its root
# ("sonoxa/songs/SongLists.h"), and nothing else of it. Each target's include folder holds links
# to its own paths only, so an include that runs against the link graph does not compile;
# tools/layer_check/layers.txt says the same for every file, and CTest checks it.
function(project_headers target)
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  # Made anew at each configure, so a path a target no longer publishes leaves no link behind.
  get_property(made GLOBAL PROPERTY PROJECT_HEADER_ROOTS)
  if(NOT target IN_LIST made)
    file(REMOVE_RECURSE "${root}")
    set_property(GLOBAL APPEND PROPERTY PROJECT_HEADER_ROOTS ${target})
  endif()
  foreach(path IN LISTS ARGN)
    if(NOT EXISTS "${PROJECT_SOURCE_DIR}/${path}")
      message(FATAL_ERROR "project_headers(${target}): no ${path} in the repository")
    endif()
    get_filename_component(parent "${root}/${path}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${path}" "${root}/${path}" SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  elseif(type STREQUAL "EXECUTABLE" OR type STREQUAL "MODULE_LIBRARY")
    set(scope PRIVATE)
  else()
    set(scope PUBLIC)
  endif()
  target_include_directories(${target} ${scope} "${root}")
endfunction()
