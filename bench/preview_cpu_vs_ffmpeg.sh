#!/usr/bin/env bash
# CPU the preview spends per second of sound it plays (Sonoxa --play, off the sound card at
# real-time pace) against FFmpeg decoding the same file to nowhere, for MP3, WAV and AAC songs
# of 10 s made by FFmpeg. Argument: seconds (10). Prints CPU seconds per second of sound and the
# ratio preview / ffmpeg.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
source bench/build.sh
bench_build Sonoxa
bench_workspace
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" QAJ_AUDIO=null
cp -r "$build/app/Dav2idi" "$work/app"
cpu() {  # user + system seconds of a command and its children
    local TIMEFORMAT="%U %S"
    { time "$@" >/dev/null 2>&1; } 2>&1 | awk '{print $1 + $2}'
}
for type in mp3 wav m4a; do
    song="$work/song.$type"
    ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=$seconds" -ac 2 -ar 44100 "$song"
    ours=$(cpu "$work/app/Sonoxa" --play "$song")
    peer=$(cpu ffmpeg -loglevel error -i "$song" -f null -)
    awk -v t="$type" -v s="$seconds" -v o="$ours" -v p="$peer" 'BEGIN {
        printf "%s: preview %.4f, ffmpeg %.4f CPU s per s of sound; ratio %.2f\n", t, o / s, p / s, o / p
    }'
done
