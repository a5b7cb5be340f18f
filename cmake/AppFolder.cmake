# The build stages the application folder as it is installed, so the programs
# find their companions (wav2mp3/, Dav2idi/) beside themselves when run from it.
set(APP_DIR "${CMAKE_BINARY_DIR}/app")
file(MAKE_DIRECTORY "${APP_DIR}")

# place_in_app(<target> <subfolder>): the target's binary lands in <app>/<subfolder>.
function(place_in_app target subfolder)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${APP_DIR}/${subfolder}"
    LIBRARY_OUTPUT_DIRECTORY "${APP_DIR}/${subfolder}")
  install(TARGETS ${target}
    RUNTIME DESTINATION "${subfolder}"
    LIBRARY DESTINATION "${subfolder}")
endfunction()

# stage_file(<source> <subfolder>): a data file copied into the application folder.
function(stage_file source subfolder)
  get_filename_component(name "${source}" NAME)
  configure_file("${source}" "${APP_DIR}/${subfolder}/${name}" COPYONLY)
  install(FILES "${source}" DESTINATION "${subfolder}")
endfunction()
