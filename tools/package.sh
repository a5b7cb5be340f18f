#!/usr/bin/env bash
# Builds the Debian package from the release build and installs it (dpkg -i, through sudo when
# not root). --no-install only builds it. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
install=1
[ "${1:-}" = "--no-install" ] && install=0

cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
(cd build/release && cpack -G DEB >/dev/null)
deb=$(ls -t build/release/package/qajtools_*.deb | head -n1)

if ((install)); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo dpkg -i "$deb"
fi
echo "$deb"
