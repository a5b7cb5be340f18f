# Every outside library comes from Debian's packages (tools/setup.sh installs them).
find_package(PkgConfig REQUIRED)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET
  libavformat libavcodec libswresample libswscale libavutil)
find_library(MP3LAME_LIBRARY mp3lame REQUIRED)
find_path(MP3LAME_INCLUDE_DIR lame/lame.h REQUIRED)
add_library(mp3lame::mp3lame UNKNOWN IMPORTED)
set_target_properties(mp3lame::mp3lame PROPERTIES
  IMPORTED_LOCATION "${MP3LAME_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${MP3LAME_INCLUDE_DIR}")
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network DBus Test LinguistTools)
find_package(Threads REQUIRED)
if(BUILD_TESTING)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
pkg_check_modules(EBUR128 REQUIRED IMPORTED_TARGET libebur128)
