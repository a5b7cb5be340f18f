#!/usr/bin/env bash
# 16 x 30 s FLAC to each newer target: Sonoxa --convert with two workers against FFmpeg's
# command line two at a time with the same encoder settings. Best of three of each; prints wall
# seconds and ours/FFmpeg's ratio per target.
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-16}
seconds=${2:-30}
source bench/build.sh
bench_converter

bench_workspace
mkdir -p "$work/in"
bench_songs "$work/in" "$files" "$seconds" flac flac
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"

# Every song must have its target, or the times say nothing.
check_outputs() {
    [[ $(ls "$work/out" | wc -l) -eq $files ]] || { echo "a conversion failed" >&2; exit 1; }
}

ours() {  # target
    rm -rf "$work/out" && mkdir -p "$work/out"
    "$converter" --convert "$1" --jobs 2 --quiet --out "$work/out" "$work/in"
    check_outputs
}

# Each song its own ffmpeg, two at a time; xargs passes the arguments as a vector, no shell.
theirs() {  # extension ffmpeg-options...
    rm -rf "$work/out" && mkdir -p "$work/out"
    local ext=$1
    shift
    (cd "$work/in" && printf '%s\0' *.flac | xargs -0 -P 2 -I{} ffmpeg -hide_banner \
        -loglevel error -nostdin -y -i {} -map 0:a "$@" "../out/{}.$ext")
    check_outputs
}

printf '%-8s %8s %8s %6s\n' target ours ffmpeg ratio
run() {  # target extension ffmpeg-options...
    local name=$1 ext=$2
    shift 2
    local a b
    a=$(bench_best_of_three ours "$name")
    b=$(bench_best_of_three theirs "$ext" "$@")
    printf '%-8s %8.2f %8.2f %6.2f\n' "$name" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN{print a/b}')"
}
run flac flac -c:a flac -compression_level 5
run alac m4a -c:a alac -f ipod -movflags +faststart
run opus opus -c:a libopus -b:a 128k
run vorbis ogg -c:a libvorbis -q:a 5
run aac m4a -c:a aac -b:a 192k -f ipod -movflags +faststart
