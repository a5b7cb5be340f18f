# The build stages the application folder as it is installed, so the programs
# find their companions (wav2mp3/, Dav2idi/) beside themselves when run from it.
set(APP_DIR "${CMAKE_BINARY_DIR}/app")
file(MAKE_DIRECTORY "${APP_DIR}")
# Installed, the same folder is the package's private folder under lib/, and bin/ holds links
# to the commands: the programs resolve their own path, so they find their companions.
set(APP_INSTALL_DIR "lib/qajtools" CACHE STRING
    "The installed application folder, relative to the install prefix")

# The installed folder of <subfolder> of the application folder, in <out>.
function(app_install_dir subfolder out)
  if(subfolder STREQUAL ".")
    set(${out} "${APP_INSTALL_DIR}" PARENT_SCOPE)
  else()
    set(${out} "${APP_INSTALL_DIR}/${subfolder}" PARENT_SCOPE)
  endif()
endfunction()

# place_in_app(<target> <subfolder>): the target's binary lands in <app>/<subfolder>.
function(place_in_app target subfolder)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${APP_DIR}/${subfolder}"
    LIBRARY_OUTPUT_DIRECTORY "${APP_DIR}/${subfolder}")
  app_install_dir("${subfolder}" destination)
  install(TARGETS ${target}
    RUNTIME DESTINATION "${destination}"
    LIBRARY DESTINATION "${destination}")
endfunction()

# stage_file(<source> <subfolder>): a data file copied into the application folder.
function(stage_file source subfolder)
  get_filename_component(name "${source}" NAME)
  configure_file("${source}" "${APP_DIR}/${subfolder}/${name}" COPYONLY)
  app_install_dir("${subfolder}" destination)
  install(FILES "${source}" DESTINATION "${destination}")
endfunction()

# command_link(<name> <path in the application folder>): bin/<name>, a relative link to it.
function(command_link name path)
  include(GNUInstallDirs)
  set(link "${CMAKE_BINARY_DIR}/commands/${name}")
  file(RELATIVE_PATH target "/${CMAKE_INSTALL_BINDIR}" "/${APP_INSTALL_DIR}/${path}")
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/commands")
  file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
  install(FILES "${link}" DESTINATION "${CMAKE_INSTALL_BINDIR}")
endfunction()
