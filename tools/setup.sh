#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and benchmarks with.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev clang-format
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n libgl-dev
  libavformat-dev libavcodec-dev libswresample-dev libswscale-dev libavutil-dev
  libmp3lame-dev libasound2-dev libebur128-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  ffmpeg lame
  fonts-wqy-microhei
  xvfb xdotool weston qt6-wayland dbus-daemon
  libtag1-dev xdg-utils desktop-file-utils shared-mime-info python3-jsonschema
  help2man appstream lintian file
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
