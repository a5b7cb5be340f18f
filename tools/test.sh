#!/usr/bin/env bash
# The whole test suite: release build, then the sanitizer builds, then a short fuzz run.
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
run_preset asan

echo "== tsan: the player's threads, the conversion workers and the calls they carry"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j"$jobs" --target qajplayer_tests sonoxaworkers_tests platform_base_tests
# FFmpeg is not built for ThreadSanitizer: its own threads' allocations are suppressed.
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/qajtools/player/tsan.supp" QAJ_AUDIO=null \
    ctest --test-dir build/tsan --output-on-failure \
    -R '(PlayingTest|MediaPlaybackStress|UnplayableTest|NullAudioOutput|SoftwareVolume|AudioOutputFactory|ConversionWorkersTest|MainThreadCalls)'

echo "== fuzz: build and a short run of each target"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
bash tools/fuzz.sh "${FUZZ_SECONDS:-20}"
