#!/usr/bin/env bash
# The whole test suite: release build, the Debian package, then the sanitizer builds, then a
# short fuzz run.
# Every build treats warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

run_preset() {
    local preset=$1
    echo "== $preset: build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j"$jobs"
    echo "== $preset: test"
    ctest --preset "$preset" -j"$jobs"
}

echo "== format check"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

run_preset release

echo "== package: build it, install it, run its programs, remove it"
bash tools/package-check.sh

run_preset asan

echo "== tsan: the cases that run threads (label threads)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j"$jobs"
# The cases that keep real-time pace (REALTIME in tests/) run alone; the rest in parallel.
ctest --preset tsan -j"$jobs"

echo "== fuzz: build the fuzzers and a short run of each, two at a time"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
bash tools/fuzz.sh "${FUZZ_SECONDS:-10}"
