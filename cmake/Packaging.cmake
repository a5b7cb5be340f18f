# What an installation carries besides the application folder: the commands on the PATH,
# desktop entries, icons, AppStream metainfo, manual pages, the package's documents, and the
# Debian package of it all (cpack -G DEB).
include(GNUInstallDirs)

set(PACKAGE_NAME qajtools)
# The date of this version's release, for the metainfo and the package's changelog.
set(PACKAGE_RELEASE_DATE 2026-12-14)
set(PACKAGE_RELEASE_DATE_RFC2822 "Mon, 14 Dec 2026 00:00:00 +0000")
set(PACKAGE_MAINTAINER "QAJTools and Sonoxa developers <maintainers@qajsuite.org>" CACHE STRING
    "The Debian package's maintainer")
set(APPSTREAM_ID_PREFIX org.qajsuite)
set(packaging "${PROJECT_SOURCE_DIR}/packaging")
set(generated "${CMAKE_BINARY_DIR}/packaging")

command_link(QAJTools QAJTools)
command_link(Sonoxa Dav2idi/Sonoxa)
command_link(Tools2 wav2mp3/Tools2)

# The converter's desktop entry and the .acu type come from tools/association_files.
install(FILES "${packaging}/qajtools.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
foreach(program QAJTools Sonoxa)
  string(TOLOWER ${program} name)
  set(metainfo "${generated}/${APPSTREAM_ID_PREFIX}.${program}.metainfo.xml")
  configure_file("${packaging}/${name}.metainfo.xml" "${metainfo}" @ONLY)
  install(FILES "${metainfo}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
endforeach()

# Icons, drawn at every hicolor size.
set(icons "${CMAKE_BINARY_DIR}/icons")
add_custom_command(OUTPUT "${icons}/256x256/apps/sonoxa.png"
  COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen
          "$<TARGET_FILE:icon_painter>" "${icons}"
  DEPENDS icon_painter VERBATIM)
add_custom_target(program_icons ALL DEPENDS "${icons}/256x256/apps/sonoxa.png")
install(DIRECTORY "${icons}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor"
        FILES_MATCHING PATTERN "*.png")

# Manual pages written from each program's --help and --version.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(man_pages "")
  foreach(entry
      "QAJTools|makes QAJ clips for small-screen players from videos"
      "Sonoxa|converts songs to WAV, MP3, RA, WMA or DAC"
      "Tools2|encodes WAV files to 48 kbit/s MP3 for the clip maker")
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 program)
    list(GET entry 1 summary)
    set(page "${generated}/man/${program}.1")
    add_custom_command(OUTPUT "${page}.gz"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${generated}/man"
      COMMAND "${HELP2MAN}" --no-info --section 1 --name "${summary}" --output "${page}"
              "$<TARGET_FILE:${program}>"
      COMMAND gzip -9nf "${page}"
      DEPENDS ${program} VERBATIM)
    list(APPEND man_pages "${page}.gz")
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${man_pages})
  install(FILES ${man_pages} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
else()
  message(WARNING "help2man not found: no manual pages (tools/setup.sh installs it)")
endif()

# The package's documents: its copyright and, a native package's, its changelog.
configure_file("${packaging}/copyright" "${generated}/doc/copyright" COPYONLY)
configure_file("${packaging}/changelog.in" "${generated}/doc/changelog" @ONLY)
add_custom_command(OUTPUT "${generated}/doc/changelog.gz"
  COMMAND gzip -9nkf "${generated}/doc/changelog"
  DEPENDS "${generated}/doc/changelog" VERBATIM)
add_custom_target(package_documents ALL DEPENDS "${generated}/doc/changelog.gz")
install(FILES "${generated}/doc/copyright" "${generated}/doc/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${PACKAGE_NAME}")

# The Debian package: /usr, stripped, its dependencies found by dpkg-shlibdeps from what the
# programs link; the engine library beside the converter is the package's own.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "${PACKAGE_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clip maker for small-screen players and audio converter")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "QAJTools turns a video into a QAJ clip for small-screen players: 48 kbit/s MP3
sound and 96 by 64 pictures, in a four-step wizard or from the command line.
Sonoxa converts songs to WAV, MP3, RA, WMA or DAC in a skinned window or from
the command line, with song-list files (.acu), ID3v1 tags, a preview player and
self-playing albums.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The desktop entry names the installed command, not the package's staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${APP_DIR}/Dav2idi")
# The clip maker's texts are Chinese, and so are Qt's own dialogs in a Chinese interface; the
# windows are native clients of a Wayland desktop through Qt's plug-in; the rest register the
# song-list type with the desktop and open the help pages. The programs start no other program
# at run time.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n, qt6-wayland, shared-mime-info, desktop-file-utils, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
include(CPack)
